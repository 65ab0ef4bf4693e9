// JsonMutator: mutations that keep a JSON document well formed, so that a fuzzed scene file gets
// past the JSON parser and reaches the scene loader's own checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grapnel::fuzz {

/// Mutates the JSON text in `data` (of `size` bytes, room for `max_size`) in place and returns its
/// new size: one value of the document is replaced by an edge case of its kind (a number beyond
/// the float range, an empty or dangling reference, a flipped bool, an array short of or beyond
/// its length...). Text that is no JSON, or would outgrow `max_size`, gets libFuzzer's own
/// byte mutations instead. The same `seed` gives the same mutation.
std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed);

}  // namespace grapnel::fuzz
