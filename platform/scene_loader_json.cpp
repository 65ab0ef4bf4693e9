// Scene JSON: the library's own parser, fed through a handler that checks depth and numbers as
// they are read and keeps track of the object and field being read, for messages.
#include "platform/scene_loader_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace grapnel {

using json = nlohmann::json;

namespace {

constexpr const char* kNumberRange = "at most 1000000 either way";
constexpr std::int64_t kSmallestInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLargestInt = std::numeric_limits<std::int32_t>::max();

/// "[3]": an array entry in a place.
std::string IndexText(std::size_t index) {
  std::string text = "[";
  text += std::to_string(index);
  text += ']';
  return text;
}

/// Follows the parser through the file: the open arrays and objects, the key or index being read in
/// each, and each object's "name" and "class" once read. From that it tells the object path and the
/// field of the value being read, knowing where scene files keep objects and components.
class PlaceTracker {
 public:
  void BeforeValue() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
  }
  void Key(const std::string& key) { frames_.back().key = key; }
  void String(const std::string& text) {
    if (frames_.empty() || frames_.back().array) return;
    Frame& f = frames_.back();
    if (f.key == "name") f.name = text;
    else if (f.key == "class") f.cls = text;
  }
  void Open(bool array) {
    frames_.emplace_back();
    frames_.back().array = array;
  }
  void Close() { frames_.pop_back(); }
  std::size_t depth() const { return frames_.size(); }

  void Describe(std::string* object_path, std::string* field) const {
    enum class Role { File, ObjectList, Object, SetChange, ComponentList, Component, SetMap, Field };
    Role role = Role::File;
    for (std::size_t j = 0; j < frames_.size(); ++j) {
      const Frame& f = frames_[j];
      // An object in a list of objects is named by its "name", or by its place in the list.
      if (role == Role::Object) {
        std::size_t index = j > 0 && frames_[j - 1].array ? frames_[j - 1].count - 1 : 0;
        *object_path = JoinObjectPath(*object_path, f.name.empty() ? IndexText(index) : f.name);
      }
      const bool has_index = f.array && f.count > 0;
      const bool has_key = !f.array && !f.key.empty();
      if (!has_index && !has_key) return;
      const std::string index_text = has_index ? IndexText(f.count - 1) : "";
      if (role != Role::Field && (f.array != (role == Role::ObjectList || role == Role::ComponentList))) role = Role::Field;
      switch (role) {
        case Role::File:
          role = f.key == "objects" ? Role::ObjectList : f.key == "object" ? Role::Object : Role::Field;
          if (role == Role::Field) *field = f.key;
          break;
        case Role::ObjectList: role = Role::Object; break;
        case Role::Object:
        case Role::SetChange:
          role = f.key == "children"   ? Role::ObjectList
                 : f.key == "components" ? Role::ComponentList
                 : f.key == "set" && role == Role::Object ? Role::SetMap
                                                          : Role::Field;
          if (role == Role::Field) *field = f.key;
          break;
        case Role::ComponentList: role = Role::Component; break;
        case Role::Component:
          *field = f.cls.empty() ? f.key : f.cls + "." + f.key;
          role = Role::Field;
          break;
        case Role::SetMap:
          *object_path = JoinObjectPath(*object_path, f.key);
          role = Role::SetChange;
          break;
        case Role::Field: *field += has_index ? index_text : "." + f.key; break;
      }
    }
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t count = 0;  // entries begun so far, in an array
    std::string key;        // the key being read, in an object
    std::string name, cls;  // this object's "name" and "class", once read
  };
  std::vector<Frame> frames_;
};

/// The DOM builder of the library, with the checks and the place tracking in front of it.
class SceneSax {
 public:
  SceneSax(json& result, const std::string& label) : dom_(result, true), label_(label) {}

  bool null() {
    places_.BeforeValue();
    return dom_.null();
  }
  bool boolean(bool value) {
    places_.BeforeValue();
    return dom_.boolean(value);
  }
  bool number_integer(json::number_integer_t value) {
    places_.BeforeValue();
    if (value < kSmallestInt || value > kLargestInt) RefuseInteger(std::to_string(value));
    return dom_.number_integer(value);
  }
  bool number_unsigned(json::number_unsigned_t value) {
    places_.BeforeValue();
    if (value > static_cast<json::number_unsigned_t>(kLargestInt)) RefuseInteger(std::to_string(value));
    return dom_.number_unsigned(value);
  }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    places_.BeforeValue();
    if (!(std::fabs(value) <= kMaxSceneNumber)) Refuse("number " + text + " is out of range (" + kNumberRange + ")");
    return dom_.number_float(value, text);
  }
  bool string(json::string_t& text) {
    places_.BeforeValue();
    places_.String(text);
    return dom_.string(text);
  }
  bool binary(json::binary_t& data) {
    places_.BeforeValue();
    return dom_.binary(data);
  }
  bool start_object(std::size_t size) {
    Open(false);
    return dom_.start_object(size);
  }
  bool key(json::string_t& key) {
    places_.Key(key);
    return dom_.key(key);
  }
  bool end_object() {
    places_.Close();
    return dom_.end_object();
  }
  bool start_array(std::size_t size) {
    Open(true);
    return dom_.start_array(size);
  }
  bool end_array() {
    places_.Close();
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& token, const Exception& e) {
    // The library reports a number too large for a double (406) as an error of its own.
    if (e.id == 406) {
      places_.BeforeValue();  // the number is the value being read
      Refuse("number " + token + " is out of range (" + kNumberRange + ")");
    }
    std::string what = e.what();
    if (auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
      what = what.substr(end + 2);
    Refuse("not valid JSON (" + what + ")");
  }

 private:
  void Open(bool array) {
    places_.BeforeValue();
    if (places_.depth() >= static_cast<std::size_t>(kMaxSceneJsonDepth))
      Refuse("nested deeper than " + std::to_string(kMaxSceneJsonDepth) + " levels of arrays and objects");
    places_.Open(array);
  }
  [[noreturn]] void RefuseInteger(const std::string& text) {
    Refuse("integer " + text + " is out of range (" + std::to_string(kSmallestInt) + " to " +
           std::to_string(kLargestInt) + ")");
  }
  [[noreturn]] void Refuse(const std::string& what) {
    std::string path, field;
    places_.Describe(&path, &field);
    throw SceneJsonError(ScenePlaceMessage(label_, path, field, what));
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  const std::string& label_;
  PlaceTracker places_;
};

}  // namespace

std::string JoinObjectPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

std::string ScenePlaceMessage(const std::string& label, const std::string& object_path, const std::string& field,
                              const std::string& what) {
  std::string message = label + ": ";
  if (!object_path.empty()) message += "object '" + object_path + "': ";
  if (!field.empty()) message += "field '" + field + "': ";
  return message + what;
}

json ParseSceneJson(const std::string& text, const std::string& label) {
  json result;
  SceneSax sax(result, label);
  json::sax_parse(text, &sax);
  return result;
}

float SceneNumberToFloat(const json& j) {
  const double value = j.get<double>();
  if (!(std::fabs(value) <= kMaxSceneNumber))
    throw std::invalid_argument("number " + j.dump() + " is out of range (" + kNumberRange + ")");
  return static_cast<float>(value);
}

namespace {
// Nesting is bounded by kMaxSceneJsonDepth at parse time, so the walk may recurse.
void CheckNumbers(const json& j, std::vector<std::string>* place) {
  if (j.is_number()) {
    if (std::fabs(j.get<double>()) <= kMaxSceneNumber) return;
    std::string at;
    for (const std::string& step : *place) at += step;
    throw std::invalid_argument("number " + j.dump() + (at.empty() ? "" : " at " + at) + " is out of range (" +
                                kNumberRange + ")");
  }
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) {
      place->push_back(IndexText(i));
      CheckNumbers(j[i], place);
      place->pop_back();
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      place->push_back((place->empty() ? "" : ".") + it.key());
      CheckNumbers(*it, place);
      place->pop_back();
    }
  }
}
}  // namespace

void CheckSceneNumbersInside(const json& j) {
  std::vector<std::string> place;
  CheckNumbers(j, &place);
}

}  // namespace grapnel
