// Dump: resolves dump names against the live scene and prints them as JSON.
#include "app/dump.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/by_name.h"
#include "platform/class_info.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace grapnel {
namespace {

using ordered_json = nlohmann::ordered_json;

// Answers dump names with JSON read from the live engine. ParseDumpList cuts the comma-separated
// list into names, and DumpState passes each one to DumpOne. That tries the fixed names and
// prefixes first, then splits what is left into an optional object path, a head and a tail, and
// finds the object or component they mean. ToJson converts a component field's Value, calling
// itself for the elements of a list. Failures come back as false with a message, and one bad name
// refuses the whole dump.
ordered_json ToJson(const Value& v) {
  // std::visit must be able to call this for every alternative of the variant. A new alternative
  // needs its own overload here, or it fails to compile or may slip into one it converts to.
  struct Visitor {
    ordered_json operator()(std::monostate) const { return nullptr; }
    ordered_json operator()(bool b) const { return b; }
    ordered_json operator()(int i) const { return i; }
    ordered_json operator()(float f) const { return f; }
    ordered_json operator()(const std::string& s) const { return s; }
    ordered_json operator()(Vec2 p) const { return ordered_json::array({p.x, p.y}); }
    ordered_json operator()(Vec3 p) const { return ordered_json::array({p.x, p.y, p.z}); }
    ordered_json operator()(Color c) const { return ordered_json::array({c.r, c.g, c.b, c.a}); }
    ordered_json operator()(SceneObject* o) const { return o ? ordered_json(o->Path()) : ordered_json(nullptr); }
    // A component prints as "PATH:Class", the same form that a dump name uses in front of its
    // field.
    ordered_json operator()(Component* c) const {
      return c ? ordered_json(c->object().Path() + ":" + c->info().name) : ordered_json(nullptr);
    }
    ordered_json operator()(const ValueList& list) const {
      ordered_json out = ordered_json::array();
      for (const Value& e : list) out.push_back(ToJson(e));
      return out;
    }
    ordered_json operator()(const Event& e) const {
      ordered_json out = ordered_json::array();
      for (const Binding& b : e.bindings)
        out.push_back(b.target ? b.target->info().name + "." + b.operation : std::string("(gone)"));
      return out;
    }
  };
  return std::visit(Visitor{}, v.data);
}

/// An object by path, or by a name that only one object has.
SceneObject* FindObject(Scene& scene, const std::string& path, std::string* error) {
  // A slash marks a path. An object at the root, whose path has no slash, is therefore found by
  // the name search below and must have a name no other live object shares.
  if (path.find('/') != std::string::npos) {
    SceneObject* o = scene.FindIncludingInactive(path);
    if (!o) *error = "no object at '" + path + "'";
    return o;
  }
  SceneObject* found = nullptr;
  for (auto& o : scene.objects()) {
    // Destroyed objects still in the list are passed over, so one of them cannot make a live
    // object's name ambiguous.
    if (o->destroyed() || o->name != path) continue;
    if (found) {
      *error = "more than one object is named '" + path + "'; give its path";
      return nullptr;
    }
    found = o.get();
  }
  if (!found) *error = "no object named '" + path + "'";
  return found;
}

bool FieldOf(Component& c, const std::string& field, ordered_json* out, std::string* error) {
  // `enabled` is read from the component itself and needs no FieldInfo; being tested first, it
  // also wins over a described field of the same name.
  if (field == "enabled") {
    *out = c.enabled;
    return true;
  }
  const FieldInfo* f = c.info().FindField(field);
  if (!f) {
    *error = c.info().name + " has no field '" + field + "'";
    return false;
  }
  *out = ToJson(f->get(c));
  return true;
}

bool DumpOne(Engine& engine, const std::string& name, ordered_json* out, std::string* error) {
  Scene& scene = engine.scene();
  if (name == "scene") {
    *out = scene.name();
    return true;
  }
  // The settings the game gave the platform: a headless run records what a window would apply.
  const Application& app = engine.app;
  if (name == "app:frame_rate") {
    *out = app.target_frame_rate;
    return true;
  }
  if (name == "app:quality") {
    *out = app.quality_level;
    return true;
  }
  if (name == "app:resolution") {
    const Resolution& r = app.chosen_resolution;
    *out = ordered_json::array({r.width, r.height, r.fullscreen});
    return true;
  }
  constexpr std::string_view kMixerPrefix = "mixer:";
  if (name.starts_with(kMixerPrefix)) {
    *out = engine.audio().Parameter(name.substr(kMixerPrefix.size()));
    return true;
  }
  constexpr std::string_view kStorePrefix = "store:";
  // Everything after the prefix is the key, dots and colons included, so the prefixes have to be
  // tested before the general split below.
  if (name.starts_with(kStorePrefix)) {
    std::string key = name.substr(kStorePrefix.size());
    // The store keeps ints and floats apart; show whichever holds a value.
    int i = engine.store().GetInt(key);
    // An int of 0 falls through to the float: int 0 with float 2.5 prints 2.5, int 3 hides any
    // float, and two zeros print 0.
    float f = engine.store().GetFloat(key);
    *out = i != 0 ? ordered_json(i) : f != 0 ? ordered_json(f) : ordered_json(0);
    return true;
  }
  std::string path, rest = name;
  // The first colon ends the object path: "World/Door:Beacon.Closed" gives path "World/Door" and
  // rest "Beacon.Closed". Without a colon the path stays empty.
  if (auto colon = name.find(':'); colon != std::string::npos) {
    path = name.substr(0, colon);
    rest = name.substr(colon + 1);
  }
  // The last dot is the one that counts, so an object name may hold dots: "Door.v2.position" gives
  // head "Door.v2" and tail "position".
  auto dot = rest.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
    *error = "'" + name + "' is not a dump name";
    return false;
  }
  std::string head = rest.substr(0, dot), tail = rest.substr(dot + 1);
  // Without a colon these two tails mean an object, and the head is its name or path. A component
  // field called `position` or `active` is reached only through the "PATH:Class.field" form.
  if (path.empty() && (tail == "position" || tail == "active")) {
    SceneObject* o = FindObject(scene, head, error);
    if (!o) return false;
    if (tail == "active") {
      *out = o->active_in_hierarchy();
    } else {
      Vec3 p = o->transform.position();
      *out = ordered_json::array({p.x, p.y, p.z});
    }
    return true;
  }
  const std::string& cls = head;
  // Asking the registry first gives a mistyped class its own message, apart from a known class
  // that the scene does not hold.
  if (!ClassRegistry::Global().Find(cls)) {
    *error = "unknown class '" + cls + "' in '" + name + "'";
    return false;
  }
  Component* component = nullptr;
  if (path.empty()) {
    // If several components share the class, this search decides which one answers; a path narrows
    // it to one object.
    component = FindComponentByClassName(scene, cls, /*include_inactive=*/true);
    if (!component) {
      *error = "no " + cls + " in the scene";
      return false;
    }
  } else {
    SceneObject* o = FindObject(scene, path, error);
    if (!o) return false;
    component = GetComponentByClassName(*o, cls);
    if (!component) {
      *error = "'" + path + "' has no " + cls;
      return false;
    }
  }
  return FieldOf(*component, tail, out, error);
}

}  // namespace

bool ParseDumpList(const std::string& list, std::vector<std::string>* out, std::string* error) {
  out->clear();
  std::size_t start = 0;
  // The <= lets a trailing comma be noticed: for "a," the second pass starts at 2, equal to the
  // size, and refuses the empty item. An empty list is refused the same way.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.empty()) {
      *error = "--dump: empty name in '" + list + "'";
      return false;
    }
    out->push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool DumpState(Engine& engine, const std::vector<std::string>& names, std::string* json_out, std::string* error) {
  ordered_json result = ordered_json::object();
  for (const std::string& name : names) {
    ordered_json value;
    std::string problem;
    // The first name that fails ends the dump, and `json_out` is not written.
    if (!DumpOne(engine, name, &value, &problem)) {
      *error = "--dump " + name + ": " + problem;
      return false;
    }
    // A name asked for twice sets the same key again, so it prints once, at its first place.
    result[name] = value;
  }
  // A scene path or store key from the command line need not be UTF-8; such bytes print as U+FFFD
  // instead of aborting the run.
  *json_out = result.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  return true;
}

}  // namespace grapnel
