// JsonMutator: parse, replace one value by an edge case of its kind, print again.
#include "fuzz/json_mutator.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace grapnel::fuzz {
namespace {

using json = nlohmann::json;

/// One mutation in this many is libFuzzer's byte-level one, which also reaches the parser's errors.
constexpr unsigned kByteMutationOneIn = 4;
/// Numbers at the edges: zero and signs, beyond the float and int ranges, a float's smallest,
/// fractions where integers belong, and sizes just past small arrays.
const double kEdgeNumbers[] = {0, -0.0, 1, -1, 0.5, 2, 7, 32, 1e39, -1e39, 3.4e38, 1e-46, 1e300, 2147483648.0,
                               -2147483649.0, 4294967296.0};
/// Strings that refer to nothing, to oddly named things, or are of an odd size.
const char* const kEdgeStrings[] = {"", "#", "#nope", "#hero/Nope", "@", "@Nope", "@Level", "../Boot", "/", "a/b",
                                    "Canvas/InfoScreen/Play", "MainMenu", "Boot", "#ffcc33", "#zzzzzz", "\xc3\xa9",
                                    "Player", "Hook"};
constexpr std::size_t kLongStringSize = 300;
/// Below this a whole double converts to an integer exactly.
constexpr double kLargestWholeDouble = 9007199254740992.0;

void Collect(json& node, std::vector<json*>& out) {
  out.push_back(&node);
  if (node.is_structured())
    for (json& child : node) Collect(child, out);
}

void Mutate(json& node, std::minstd_rand& random) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Now and then a value of another kind altogether.
  if (pick(8) == 0) {
    const json others[] = {nullptr, json::array(), json::object(), "x", 1, 1.5, true};
    node = others[pick(std::size(others))];
    return;
  }
  switch (node.type()) {
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: {
      double edge = kEdgeNumbers[pick(std::size(kEdgeNumbers))];
      const bool whole = std::fabs(edge) < kLargestWholeDouble && edge == std::floor(edge);
      if (whole && pick(2) == 0)
        node = static_cast<long long>(edge);  // as an integer
      else
        node = edge;
      break;
    }
    case json::value_t::string:
      if (pick(6) == 0)
        node = std::string(kLongStringSize, 'a');
      else
        node = kEdgeStrings[pick(std::size(kEdgeStrings))];
      break;
    case json::value_t::boolean: node = !node.get<bool>(); break;
    case json::value_t::array:
      if (node.empty() || pick(4) == 0) {
        node.push_back(node.empty() ? json(0) : json(node[pick(node.size())]));
      } else if (pick(2) == 0) {
        node.erase(pick(node.size()));
      } else {
        node.push_back(node[pick(node.size())]);  // one more of what is there
      }
      break;
    case json::value_t::object:
      if (!node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(pick(node.size())));
        node.erase(it);
      }
      break;
    default: node = 0; break;
  }
}

}  // namespace

std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
  std::minstd_rand random(seed);
  if (random() % kByteMutationOneIn == 0) return LLVMFuzzerMutate(data, size, max_size);
  json document = json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return LLVMFuzzerMutate(data, size, max_size);
  std::vector<json*> nodes;
  Collect(document, nodes);
  Mutate(*nodes[random() % nodes.size()], random);
  const std::string text = document.dump();
  if (text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace grapnel::fuzz
