// SceneLoader: reads scene and template files (JSON), builds the objects below a dormant staging
// root, fills every declared field, and commits the scene only when nothing was wrong.
#include "platform/scene_loader.h"

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/class_info.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/hex_color.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_loader_json.h"

namespace grapnel {

using json = nlohmann::json;

namespace {

/// A refusal with the place it was found; caught once at the top of a load.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The ids of one file (a scene or one template), for resolving "#id" references.
struct Scope {
  // Label that opens each message raised through Fail with this scope, for example
  // "templates/Door.json".
  std::string file;
  // Filled by RegisterId while objects are built and read by ResolveObject once they all exist, so
  // a reference may name an object that comes later in the file. A template has its own Scope, so
  // ids inside it are not visible to the file that places it.
  std::unordered_map<std::string, SceneObject*> ids;
};

/// A component whose fields are filled once every object of its scope exists.
struct PendingFields {
  Component* component;
  // Points into the parsed document, which must outlive the FillPending call that reads it: the
  // scene's document lives in LoadSceneText, a template's is kept in docs_.
  const json* fields;
  // Also the key by which FillPending picks its own entries, compared by address.
  Scope* scope;
  std::string object_path;
};

// The keys BuildObject accepts, apart from "comment"; ApplyOverrides checks against the same set
// and then refuses "template", "set" and "keep". A new object key has to be added here, or each
// file that uses it is refused.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                             "scale", "components", "children", "template", "set", "keep"};
  return keys;
}

/// The "name" of an object for messages, whatever its JSON kind.
std::string NameOr(const json& j, const std::string& fallback) {
  // For a value that is not an object, find returns end(), so the fallback is used. BuildObject
  // relies on this to name an entry before it has checked the entry's kind.
  auto it = j.find("name");
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

/// Deepest nesting of objects (children, and templates placed inside templates) in one load; the
/// objects are built recursively, so this bounds the stack.
constexpr int kMaxObjectDepth = 100;

/// A scene or template name that stays inside its folder: not empty, and no '/', backslash, ".."
/// or control character.
bool IsPlainName(const std::string& name) {
  // Two dots are refused anywhere in the name, so "a..b" is refused as well as "..".
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // The bytes are read as unsigned because, where char is signed, the bytes of a non-ASCII UTF-8
  // letter would be negative, fall below 0x20 and be refused as control characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

/// "0 to 31": the layer numbers a scene may use, for messages.
std::string LayerRange() { return "0 to " + std::to_string(kLayerCount - 1); }

// This reader and the ones below throw std::invalid_argument with a text that says only what was
// expected. The caller that knows the object and the field catches it and adds the place.
float ReadFloat(const json& j) {
  if (!j.is_number()) throw std::invalid_argument("expected a number");
  return SceneNumberToFloat(j);
}

/// The entries of a JSON array of numbers, each checked; `what` names the expected shape.
void ReadNumbers(const json& j, float* out, std::size_t count, const char* what) {
  // The caller must already have checked that `j` is an array of at least `count` entries and that
  // `out` has room for them; indexing a const JSON array is not bounds-checked.
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) throw std::invalid_argument(std::string(what) + ": entry " + std::to_string(i) + " is not a number");
    try {
      out[i] = SceneNumberToFloat(j[i]);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("entry " + std::to_string(i) + ": " + e.what());
    }
  }
}

// Two numbers leave z at 0, so [3, 4] gives (3, 4, 0). A caller for which 0 is the wrong default,
// such as the scale key, has to replace it.
Vec3 ReadVector(const json& j, bool allow_z) {
  const char* shape = allow_z ? "expected [x, y] or [x, y, z]" : "expected [x, y]";
  if (!j.is_array() || j.size() < 2 || j.size() > (allow_z ? 3u : 2u)) throw std::invalid_argument(shape);
  float v[3] = {0, 0, 0};
  ReadNumbers(j, v, j.size(), shape);
  return {v[0], v[1], v[2]};
}

std::string ReadString(const json& j) {
  if (!j.is_string()) throw std::invalid_argument("expected a string");
  return j.get<std::string>();
}

bool ReadBool(const json& j) {
  if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
  return j.get<bool>();
}

Color ReadColor(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // "#RRGGBB" has 7 characters and "#RRGGBBAA" has 9. Other lengths get the general message
    // about colour forms, while a right length with wrong digits gets the one that quotes the
    // text.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      Color c;
      if (!ParseHexColor(std::string_view(s).substr(1), &c)) throw std::invalid_argument("bad hex colour " + s);
      return c;
    }
    throw std::invalid_argument("a colour is [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
  }
  const char* shape = "a colour is [r, g, b] or [r, g, b, a]";
  if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::invalid_argument(shape);
  // Alpha starts at 1, so [1, 0, 0] is opaque red and only a fourth number changes that.
  float c[4] = {0, 0, 0, 1};
  ReadNumbers(j, c, j.size(), shape);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace

/// One load: the files read, the templates built, and the components waiting for their fields.
class LoadSession {
 public:
  /// Physics settings every scene starts from, beside the scenes and templates.
  static constexpr const char* kGamePhysicsFile = "physics.json";

  LoadSession(Engine& engine, const std::string& asset_dir) : engine_(engine), asset_dir_(asset_dir) {}

  /// Builds the scene's objects below `staging`; throws LoadError.
  void BuildScene(const json& doc, const std::string& file, SceneObject* staging) {
    if (!doc.is_object()) throw LoadError(file + ": a scene file is a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment" && it.key() != "physics")
        throw LoadError(file + ": unknown key '" + it.key() + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw LoadError(file + ": field 'objects': expected an array of objects");
    // Scopes are held by pointer because templates met during the build add more of them; the
    // reference below and the Scope pointers in pending_ must survive the vector's growth.
    scopes_.push_back(std::make_unique<Scope>());
    Scope& scope = *scopes_.back();
    scope.file = file;
    // The game's own layer rules (assets/physics.json) hold in every scene; the scene adds its own.
    if (std::filesystem::is_regular_file(asset_dir_ + "/" + kGamePhysicsFile))
      ReadPhysics(ReadJson(asset_dir_ + "/" + kGamePhysicsFile, kGamePhysicsFile), kGamePhysicsFile);
    // Read after the game's file into the same settings: a gravity here replaces the earlier one,
    // while layer pairs are added to those already listed.
    if (doc.contains("physics")) ReadPhysics(doc["physics"], file);
    for (std::size_t i = 0; i < doc["objects"].size(); ++i)
      BuildObject(doc["objects"][i], scope, staging, /*dormant=*/false, "", i);
    // Runs once the whole tree is built, so "#id" finds every object of the file whatever the
    // order they were written in.
    FillPending(scope);
    for (SceneObject* root : staging->transform.children()) CheckWorldPlace(*root, scope);
  }

  /// The scene's physics settings, applied only when the scene is committed.
  struct PhysicsSettings {
    Vec2 gravity{0, PhysicsWorld::kDefaultGravityY};
    std::vector<std::pair<int, int>> apart;  // layer pairs that do not collide
  };
  const PhysicsSettings& physics() const { return physics_; }

  // May run twice in one load. Since pairs only accumulate, a scene can separate more layers but
  // cannot rejoin a pair that the game's file has separated.
  void ReadPhysics(const json& j, const std::string& file) {
    // Always throws, so the code after a failed check below never sees the bad value.
    auto fail = [&](const std::string& what) { throw LoadError(file + ": physics: " + what); };
    if (!j.is_object()) fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "gravity") {
        try {
          Vec3 g = ReadVector(*it, false);
          physics_.gravity = {g.x, g.y};
        } catch (const std::invalid_argument& e) {
          fail(std::string("gravity: ") + e.what());
        }
      } else if (it.key() == "comment") {
        continue;
      } else if (it.key() == "layersApart") {
        if (!it->is_array()) fail("layersApart is an array of [layer, layer] pairs");
        for (const json& pair : *it) {
          if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
            fail("layersApart is an array of [layer, layer] pairs");
          int a = pair[0].get<int>(), b = pair[1].get<int>();
          if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) fail("layers are " + LayerRange());
          physics_.apart.emplace_back(a, b);
        }
      } else {
        fail("unknown key '" + it.key() + "'");
      }
    }
  }

  // Pointers to objects the scene owns, in build order with a parent before its children.
  // LoadSceneText hands them to CommitStaging.
  const std::vector<SceneObject*>& kept() const { return kept_; }

 private:
  // LoadError is a runtime_error, not an invalid_argument, so one raised deep inside a field, for
  // example by a template it names, passes through the field handlers unchanged and does not get
  // its place added twice.
  [[noreturn]] void Fail(const Scope& scope, const std::string& path, const std::string& what) {
    throw LoadError(scope.file + ": object '" + path + "': " + what);
  }

  // `dormant` is true for everything inside a template file. A scene's own roots get the staging
  // root as parent, so they are not live before the commit.
  SceneObject* Create(const std::string& name, SceneObject* parent, bool dormant) {
    return dormant ? engine_.scene().CreateTemplate(name, parent) : engine_.scene().CreateObject(name, parent);
  }

  /// Refuses an object whose world position or scale, composed from its parents', leaves the range
  /// every number keeps: each value may be in range while their products overflow the physics.
  void CheckWorldPlace(const SceneObject& root, const Scope& scope) {
    // Written as "at most" tests so that a NaN, for which every comparison is false, counts as out
    // of range. A case the per-number check cannot catch: a parent scaled by 10000 with a child at
    // local x 1000 puts the child at x 10000000.
    auto in_range = [](Vec3 v) {
      return std::fabs(v.x) <= kMaxSceneNumber && std::fabs(v.y) <= kMaxSceneNumber && std::fabs(v.z) <= kMaxSceneNumber;
    };
    // Walks the tree with its own stack instead of recursion. The position is tested before the
    // scale, so when both are out of range the message names the position.
    std::vector<const SceneObject*> open = {&root};
    while (!open.empty()) {
      const SceneObject* o = open.back();
      open.pop_back();
      const char* what = !in_range(o->transform.position())      ? "world position"
                         : !in_range(o->transform.lossy_scale()) ? "world scale"
                                                                 : nullptr;
      if (what) {
        std::string path = o->name;
        // Stops at the root's parent, which keeps the staging root out of the path: the child
        // "Gun" of the root "Ship" is reported as "Ship/Gun".
        for (const SceneObject* up = o->transform.parent(); up && up != root.transform.parent(); up = up->transform.parent())
          path = up->name + "/" + path;
        Fail(scope, path, std::string("its ") + what + " (after its parents' positions, rotations and scales) is out of range " +
                              "(at most 1000000 either way)");
      }
      for (const SceneObject* child : o->transform.children()) open.push_back(child);
    }
  }

  /// Applies name, tag, layer, active and transform keys present in `j`; each is checked first, so
  /// a refusal names the key.
  void ApplyObjectKeys(SceneObject& o, const json& j, const Scope& scope, const std::string& path) {
    // Holds the key asked for last. `present` sets it before looking, so when a reader throws, the
    // handler at the end names the key being read.
    std::string key;
    auto present = [&](const char* k) {
      key = k;
      return j.contains(k);
    };
    try {
      if (present("name")) o.name = ReadString(j["name"]);
      if (present("tag")) o.tag = ReadString(j["tag"]);
      if (present("layer")) {
        const json& l = j["layer"];
        // Compared as long long before it is narrowed to int: 4294967297 would otherwise become 1
        // on the usual platforms and pass as a layer.
        if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() >= kLayerCount)
          throw std::invalid_argument("layer must be an integer " + LayerRange());
        o.layer = l.get<int>();
      }
      if (present("active")) o.SetActive(ReadBool(j["active"]));
      if (present("position")) o.transform.SetLocalPosition(ReadVector(j["position"], true));
      if (present("rotation")) {
        const json& r = j["rotation"];
        // A bare number is a rotation about z, the usual case in 2D: 90 means (0, 0, 90).
        o.transform.SetLocalRotation(r.is_number() ? Vec3(0, 0, ReadFloat(r)) : ReadVector(r, true));
      }
      if (present("scale")) {
        Vec3 s = ReadVector(j["scale"], true);
        // ReadVector leaves z at 0 for two numbers, which would flatten the object and its
        // children; [2, 3] has to mean (2, 3, 1).
        if (j["scale"].size() == 2) s.z = 1;
        o.transform.SetLocalScale(s);
      }
    } catch (const std::invalid_argument& e) {
      Fail(scope, path, "field '" + key + "': " + e.what());
    }
  }

  /// Adds the listed components, or finds an existing one of the same class for an override, and
  /// queues their fields.
  void AddComponents(SceneObject& o, const json& list, Scope& scope, const std::string& path, bool override_existing) {
    if (!list.is_array()) Fail(scope, path, "field 'components': expected an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
        Fail(scope, path, "field 'components[" + std::to_string(i) + "]': every component needs a \"class\"");
      std::string cls = c["class"].get<std::string>();
      const ClassInfo* info = ClassRegistry::Global().Find(cls);
      if (!info) Fail(scope, path, "unknown component class '" + cls + "'");
      Component* target = nullptr;
      // An override takes the first component whose ClassInfo is the same object, and adds one
      // when there is none. Two override entries of one class therefore both reach that first
      // component, and the later values win. Without overriding, each entry adds a component of
      // its own, so a class may be listed twice.
      if (override_existing)
        for (auto& existing : o.components())
          if (&existing->info() == info) {
            target = existing.get();
            break;
          }
      if (!target) target = o.AddComponent(*info);
      // Only queued here: a field may refer to an object that has not been built yet.
      pending_.push_back({target, &c, &scope, path});
    }
  }

  /// Builds one object and its children. `index` is its place among its siblings, which names it in
  /// messages until its own name is known.
  SceneObject* BuildObject(const json& j, Scope& scope, SceneObject* parent, bool dormant, const std::string& parent_path,
                           std::size_t index) {
    // The path for messages before the object exists; made only when one is needed.
    auto early_path = [&] { return JoinPath(parent_path, NameOr(j, "[" + std::to_string(index) + "]")); };
    if (!j.is_object()) Fail(scope, early_path(), "an object must be a JSON object");
    // Templates placed inside templates come back through this method with the same counter, so
    // the limit covers both kinds of nesting together. Depths 0 to 99 pass and the 101st level is
    // refused.
    if (depth_ >= kMaxObjectDepth)
      Fail(scope, early_path(), "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                                  " levels (children, and templates placed inside templates)");
    ++depth_;
    // Lowers the count on every way out, an exception included; siblings would otherwise add to
    // each other's depth.
    struct DepthGuard {
      int& depth;
      ~DepthGuard() { --depth; }
    } guard{depth_};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!ObjectKeys().count(it.key()) && it.key() != "comment") Fail(scope, early_path(), "unknown key '" + it.key() + "'");
    SceneObject* o = nullptr;
    std::string path;
    if (j.contains("template")) {
      if (!j["template"].is_string()) Fail(scope, early_path(), "field 'template': expected a template name");
      std::string name = j["template"].get<std::string>();
      // The prototype comes back with its fields already filled, so the clone below starts from
      // finished values, and what this object queues for itself is applied over them later.
      SceneObject* prototype = Template(name, scope, early_path(), "field 'template'");
      o = engine_.scene().CloneUnstarted(*prototype, parent, dormant);
      // Uses the new name from `j` when there is one, so messages about this object's keys already
      // show it.
      path = JoinPath(parent_path, NameOr(j, o->name));
      ApplyObjectKeys(*o, j, scope, path);
      if (j.contains("components")) AddComponents(*o, j["components"], scope, path, true);
      // Comes after the object's own keys and components, so where both change the same thing on
      // the instance root, "set" has the last word.
      if (j.contains("set")) ApplyOverrides(*o, j["set"], scope, path);
    } else {
      // Only an object without a template must have a name; an instance can take its prototype's.
      if (!j.contains("name") || !j["name"].is_string()) Fail(scope, early_path(), "field 'name': an object needs a name");
      o = Create(j["name"].get<std::string>(), parent, dormant);
      path = JoinPath(parent_path, o->name);
      ApplyObjectKeys(*o, j, scope, path);
      if (j.contains("components")) AddComponents(*o, j["components"], scope, path, false);
    }
    RegisterId(*o, j, scope, path);
    if (j.contains("keep")) {
      if (!j["keep"].is_boolean()) Fail(scope, path, "field 'keep': expected true or false");
      // Inside a template file "keep" is checked but has no effect, because the prototype never
      // enters the scene. The object that places the template has to carry the key itself.
      if (j["keep"].get<bool>() && !dormant) kept_.push_back(o);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(scope, path, "field 'children': expected an array of objects");
      // For a template instance these are added to the children copied from the prototype.
      for (std::size_t i = 0; i < j["children"].size(); ++i) BuildObject(j["children"][i], scope, o, dormant, path, i);
    }
    return o;
  }

  /// "set": {"Child/Path": {object keys, "components": [...]}} inside a template instance.
  void ApplyOverrides(SceneObject& root, const json& set, Scope& scope, const std::string& path) {
    if (!set.is_object()) Fail(scope, path, "field 'set': expected an object mapping child paths to changes");
    // The JSON library keeps object keys sorted, so the changes run in key order and not in file
    // order: "Arm" is handled before "Arm/Hand".
    for (auto it = set.begin(); it != set.end(); ++it) {
      // An empty key or "." means the instance itself; other keys are child paths below it.
      SceneObject* target = it.key().empty() || it.key() == "." ? &root : root.FindChild(it.key());
      std::string target_path = JoinPath(path, it.key());
      if (!target) Fail(scope, path, "field 'set': no child '" + it.key() + "' in the template instance");
      const json& change = it.value();
      if (!change.is_object()) Fail(scope, target_path, "field 'set': a change is a JSON object");
      for (auto k = change.begin(); k != change.end(); ++k)
        if (k.key() == "template" || k.key() == "set" || k.key() == "keep" || !ObjectKeys().count(k.key()))
          Fail(scope, target_path, "field 'set': '" + k.key() + "' cannot be changed here");
      ApplyObjectKeys(*target, change, scope, target_path);
      if (change.contains("components")) AddComponents(*target, change["components"], scope, target_path, true);
      // Children may be added deep inside an instance. They take the dormant state of the object
      // they go under, so additions within a template stay templates.
      if (change.contains("children")) {
        const json& children = change["children"];
        if (!children.is_array()) Fail(scope, target_path, "field 'children': expected an array of objects");
        for (std::size_t i = 0; i < children.size(); ++i)
          BuildObject(children[i], scope, target, target->dormant(), target_path, i);
      }
      // Registers in the scope of the file doing the placing, which gives that file a direct "#id"
      // for an object inside the instance.
      RegisterId(*target, change, scope, target_path);
    }
  }

  /// Makes the object reachable as "#id" within its file when `j` gives it an "id".
  void RegisterId(SceneObject& o, const json& j, Scope& scope, const std::string& path) {
    if (!j.contains("id")) return;
    if (!j["id"].is_string()) Fail(scope, path, "field 'id': expected a string");
    std::string id = j["id"].get<std::string>();
    // emplace leaves the first entry in place and reports the clash. Uniqueness is per file: a
    // scene and a template may both use the same id.
    if (!scope.ids.emplace(id, &o).second) Fail(scope, path, "field 'id': id '" + id + "' is used twice");
  }

  static std::string JoinPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

  /// The dormant prototype of a template file, built once per load.
  /// `field` names the key or field that asked for it, in messages.
  SceneObject* Template(const std::string& name, const Scope& from, const std::string& path, const std::string& field) {
    // Copied before anything is built, because `field` may be a reference to reading_field_, which
    // changes while the template's own fields are filled; the messages further down would then
    // name the wrong field.
    const std::string asker = field + ": ";
    auto found = templates_.find(name);
    if (found != templates_.end()) {
      // A null entry means the template is still being built further up the call chain. If A
      // places B and B places A, the second request for A finds the null and is refused here
      // instead of recursing.
      if (!found->second) Fail(from, path, asker + "template '" + name + "' contains itself");
      return found->second;
    }
    if (!IsPlainName(name)) Fail(from, path, asker + "bad template name '" + name + "'");
    std::string file = "templates/" + name + ".json";
    // Each level wraps the message of the one below, so a failure in a nested template reads from
    // the outermost place that asked down to the actual cause.
    try {
      json doc = ReadJson(asset_dir_ + "/" + file, file);
      if (!doc.is_object() || !doc.contains("object")) throw LoadError(file + ": a template file holds one \"object\"");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "object" && it.key() != "comment") throw LoadError(file + ": unknown key '" + it.key() + "'");
      // Must be set before BuildObject, which may ask for this name again. A failure leaves the
      // null behind, which does no harm because the LoadError ends the whole load.
      templates_[name] = nullptr;  // marks it under construction
      scopes_.push_back(std::make_unique<Scope>());
      Scope& scope = *scopes_.back();
      scope.file = file;
      // Kept for the rest of the session, since the pending entries hold pointers into the
      // document.
      docs_.push_back(std::make_unique<json>(std::move(doc)));
      SceneObject* root = BuildObject((*docs_.back())["object"], scope, nullptr, /*dormant=*/true, "", 0);
      const std::string outer_field = reading_field_;  // the template's own fields overwrite it
      // Filled before the prototype is published in templates_, so no clone can copy half-set
      // components. It also means that a template whose field refers to itself as "@Name" is
      // refused as containing itself.
      FillPending(scope);
      // The outer field may not be finished: in an array of two "@" references, the second must
      // still be reported under that field's name.
      reading_field_ = outer_field;
      CheckWorldPlace(*root, scope);
      templates_[name] = root;
      return root;
    } catch (const LoadError& e) {
      // Name the place that asked for the template too.
      Fail(from, path, asker + "template '" + name + "': " + e.what());
    }
  }

 public:
  json ReadJson(const std::string& full_path, const std::string& label) {
    std::ifstream in(full_path, std::ios::binary);
    if (!in) throw LoadError(label + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), label);
  }

  // Turns the parser's own error type into LoadError, so a syntax error inside a template is
  // wrapped with the asking place like any other refusal.
  static json ParseJson(const std::string& text, const std::string& label) {
    try {
      return ParseSceneJson(text, label);
    } catch (const SceneJsonError& e) {
      throw LoadError(e.what());
    }
  }

 private:
  /// Resolves "#id", "#id/Child/Path" and "@Template".
  SceneObject* ResolveObject(const json& j, const Scope& scope, const std::string& path) {
    // A null is a valid reference and clears the field; ReadEvent is the caller that refuses it
    // for a binding's target.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw std::invalid_argument("a reference is \"#id\", \"#id/Child\", \"@Template\" or null");
    std::string ref = j.get<std::string>();
    // May read and build a template file in the middle of filling another scope's fields, which is
    // why FillPending has to allow re-entry. A lone "@" fails the size test and is refused by the
    // next check.
    if (ref.size() > 1 && ref[0] == '@') return Template(ref.substr(1), scope, path, reading_field_);
    if (ref.size() < 2 || ref[0] != '#') throw std::invalid_argument("a reference is \"#id\", \"#id/Child\", \"@Template\" or null");
    std::string id = ref.substr(1), rest;
    // The first slash ends the id: "#gun/Barrel/Tip" gives the id "gun" and the child path
    // "Barrel/Tip". With nothing after the slash, the reference is the object itself.
    if (auto slash = id.find('/'); slash != std::string::npos) {
      rest = id.substr(slash + 1);
      id = id.substr(0, slash);
    }
    auto it = scope.ids.find(id);
    if (it == scope.ids.end()) throw std::invalid_argument("no object with id '" + id + "'");
    SceneObject* o = rest.empty() ? it->second : it->second->FindChild(rest);
    if (!o) throw std::invalid_argument("'" + ref + "' names no child");
    return o;
  }

  Argument ReadArgument(const json& j, ArgKind kind, const Scope& scope, const std::string& path) {
    switch (kind) {
      // Reached only when the binding has an "argument" key, so even a null argument is refused
      // here.
      case ArgKind::None: throw std::invalid_argument("this operation takes no argument");
      case ArgKind::Int:
        // Lets a file write true or false for an integer argument; they become 1 and 0.
        if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
        if (!j.is_number_integer()) throw std::invalid_argument("the argument must be an integer");
        return j.get<int>();
      case ArgKind::Float: return ReadFloat(j);
      case ArgKind::String:
        if (!j.is_string()) throw std::invalid_argument("the argument must be a string");
        return j.get<std::string>();
      case ArgKind::Object: return Ref<SceneObject>(ResolveObject(j, scope, path));
    }
    return {};
  }

  // Ties each binding to one component at load time, so a misspelt target or operation refuses the
  // file instead of failing when the event fires.
  Event ReadEvent(const json& j, const Scope& scope, const std::string& path) {
    if (!j.is_array()) throw std::invalid_argument("an event is an array of bindings");
    Event event;
    for (const json& b : j) {
      if (!b.is_object() || !b.contains("target") || !b.contains("operation"))
        throw std::invalid_argument("a binding needs \"target\" and \"operation\"");
      for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != "target" && it.key() != "operation" && it.key() != "class" && it.key() != "argument" &&
            it.key() != "comment")
          throw std::invalid_argument("unknown key '" + it.key() + "' in a binding");
      SceneObject* target = ResolveObject(b["target"], scope, path);
      if (!target) throw std::invalid_argument("a binding needs a target");
      if (!b["operation"].is_string()) throw std::invalid_argument("a binding's \"operation\" is an operation name");
      if (b.contains("class") && !b["class"].is_string())
        throw std::invalid_argument("a binding's \"class\" is a component class name");
      std::string op = b["operation"].get<std::string>();
      std::string cls = b.value("class", std::string());
      Component* component = nullptr;
      const OperationInfo* info = nullptr;
      // Takes the first component that has the operation, skipping those that lack it. When two
      // components on the target both have "Open", the first wins unless "class" names the other.
      for (auto& c : target->components()) {
        if (!cls.empty() && c->info().name != cls) continue;
        if ((info = c->info().FindOperation(op))) {
          component = c.get();
          break;
        }
      }
      if (!component)
        throw std::invalid_argument("no component" + (cls.empty() ? std::string() : " " + cls) + " on '" + target->name +
                                    "' has an operation '" + op + "'");
      Binding binding{Ref<Component>(component), op, {}};
      // The operation's declared kind decides how the JSON is read. Without the key the binding
      // keeps its empty argument, whatever the kind.
      if (b.contains("argument")) binding.argument = ReadArgument(b["argument"], info->arg, scope, path);
      event.bindings.push_back(std::move(binding));
    }
    return event;
  }

  // Reads one value of the declared kind; for an array field FillPending calls it once per entry.
  Value ReadElement(const json& j, const FieldType& type, const Scope& scope, const std::string& path) {
    switch (type.kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
        return j.get<bool>();
      case FieldKind::Int:
        if (!j.is_number_integer()) throw std::invalid_argument("expected an integer");
        return j.get<int>();
      case FieldKind::Float: return ReadFloat(j);
      case FieldKind::String:
        if (!j.is_string()) throw std::invalid_argument("expected a string");
        return j.get<std::string>();
      case FieldKind::Vec2: {
        Vec3 v = ReadVector(j, false);
        return Vec2{v.x, v.y};
      }
      case FieldKind::Vec3: return ReadVector(j, true);
      case FieldKind::Color: return ReadColor(j);
      case FieldKind::Object: return ResolveObject(j, scope, path);
      case FieldKind::Component: {
        SceneObject* o = ResolveObject(j, scope, path);
        // The cast gives the null a component pointer type, so the Value is built from the same
        // type as when a component is found.
        if (!o) return static_cast<Component*>(nullptr);
        Component* c = type.find_on(*o);
        if (!c) throw std::invalid_argument("'" + o->name + "' has no " + type.component_class);
        return c;
      }
      case FieldKind::Event: return ReadEvent(j, scope, path);
      case FieldKind::Json:
        CheckSceneNumbersInside(j);  // its component reads these as floats
        // Stored as text again.
        return j.dump();
    }
    return {};
  }

  void FillPending(Scope& scope) {
    // Only this scope's entries; a template built in the middle adds and fills its own. One pass
    // each way, so a scene of many objects costs no more per object than a small one.
    std::vector<PendingFields> mine;
    // Copied out and removed from pending_ before any field is read, because a field naming
    // "@Template" can append to pending_ and call this method again, which would break a loop
    // running directly over the vector.
    for (const PendingFields& p : pending_)
      if (p.scope == &scope) mine.push_back(p);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const PendingFields& p) { return p.scope == &scope; }),
                   pending_.end());
    // Entries run in the order they were queued, so when several target one component, the later
    // values replace the earlier.
    for (const PendingFields& p : mine) {
      const ClassInfo& info = p.component->info();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const std::string& key = it.key();
        if (key == "class" || key == "comment") continue;
        std::string where = "field '" + info.name + "." + key + "'";
        // ResolveObject passes this on to Template, so a refusal there names the field that asked.
        reading_field_ = where;
        // Handled for every class here, before the lookup of declared fields.
        if (key == "enabled") {
          if (!it->is_boolean()) Fail(scope, p.object_path, where + ": expected true or false");
          p.component->enabled = it->get<bool>();
          continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (!field) Fail(scope, p.object_path, where + ": " + info.name + " has no such field");
        try {
          Value v;
          // An event is itself a JSON array of bindings and is read whole by ReadEvent, so it must
          // not be split into entries. For the other array fields, [1, 2] becomes a list of two
          // values and [] an empty list.
          if (field->type.is_array && field->type.kind != FieldKind::Event) {
            if (!it->is_array()) throw std::invalid_argument("expected an array");
            ValueList list;
            for (const json& e : *it) list.push_back(ReadElement(e, field->type, scope, p.object_path));
            v = Value(std::move(list));
          } else {
            v = ReadElement(*it, field->type, scope, p.object_path);
          }
          if (field->validate) {
            std::string problem;
            // The check runs only on a value held as text; other kinds go straight to the setter.
            if (auto text = v.As<std::string>(); text && !field->validate(*text, &problem)) throw std::invalid_argument(problem);
          }
          // Reached only after the whole value has been read and checked, so a refused array is
          // not left half assigned.
          field->set(*p.component, v);
        } catch (const std::invalid_argument& e) {
          Fail(scope, p.object_path, where + ": " + e.what());
        } catch (const json::exception& e) {
          Fail(scope, p.object_path, where + ": " + e.what());
        }
      }
    }
  }

  Engine& engine_;
  std::string asset_dir_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<std::unique_ptr<json>> docs_;
  // Prototypes by name for this load, owned by the scene; null while one is being built.
  std::map<std::string, SceneObject*> templates_;
  std::vector<PendingFields> pending_;
  std::vector<SceneObject*> kept_;
  PhysicsSettings physics_;
  int depth_ = 0;  // objects being built, one inside the other
  std::string reading_field_;  // the field whose value is being read, for templates it names
};

SceneLoader::SceneLoader(Engine& engine, std::string asset_dir) : engine_(engine), asset_dir_(std::move(asset_dir)) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::SceneExists(const std::string& name) const {
  if (!IsPlainName(name)) return false;
  return std::filesystem::is_regular_file(asset_dir_ + "/scenes/" + name + ".json");
}

bool SceneLoader::IsScenePath(const std::string& scene) {
  constexpr std::string_view kExtension = ".json";
  // The size test comes first because the subtraction is unsigned: for a shorter name it would
  // wrap, and compare would throw out_of_range. "levels/one" and "one.json" are paths, "one" is a
  // plain scene name.
  return scene.find('/') != std::string::npos ||
         (scene.size() >= kExtension.size() && scene.compare(scene.size() - kExtension.size(), kExtension.size(), kExtension) == 0);
}

bool SceneLoader::LoadScene(const std::string& name, std::string* error) {
  // A scene opened from a file reloads from that file when it restarts itself; every other name
  // stays inside the assets.
  if (!outside_path_.empty() && name == outside_path_) return LoadSceneFile(name, error);
  std::string label = "scenes/" + name + ".json";
  if (!SceneExists(name)) {
    if (error) *error = label + ": no such scene";
    return false;
  }
  return LoadFromDisk(name, asset_dir_ + "/" + label, label, error);
}

bool SceneLoader::LoadSceneFile(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = path + (std::filesystem::exists(path, ec) ? ": not a regular file" : ": no such file");
    return false;
  }
  if (!LoadFromDisk(path, path, path, error)) return false;
  // Has to follow the load, because LoadSceneText empties outside_path_ on success. After a failed
  // load the earlier path stays, along with the scene that is still running.
  outside_path_ = path;
  return true;
}

bool SceneLoader::LoadFromDisk(const std::string& name, const std::string& file, const std::string& label,
                               std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = label + ": cannot read the file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadSceneText(name, text.str(), label, error);
}

bool SceneLoader::LoadSceneText(const std::string& name, const std::string& json_text, const std::string& file_label,
                                std::string* error) {
  Scene& scene = engine_.scene();
  SceneObject* staging = scene.BeginStaging();
  // Declared outside the try block because its physics settings and kept objects are needed after
  // the document is gone.
  LoadSession session(engine_, asset_dir_);
  try {
    json doc = LoadSession::ParseJson(json_text, file_label);
    session.BuildScene(doc, file_label, staging);
  } catch (const LoadError& e) {
    scene.DiscardStaging();
    if (error) *error = e.what();
    return false;
  } catch (const std::exception& e) {
    // A check above missed a malformed value: still a refusal, never a crash.
    scene.DiscardStaging();
    if (error) *error = file_label + ": " + e.what();
    return false;
  }
  // Every scene starts from the default physics settings plus its own.
  PhysicsWorld& physics = scene.physics();
  // The shared physics world is first touched here, after the last point where the file can be
  // refused, so a bad file leaves the running scene's rules alone.
  physics.SetGravity(session.physics().gravity);
  // Rejoins the layers the previous scene had separated, before the new pairs are set apart below.
  // Starting `b` at `a` visits each unordered pair once, a layer with itself included: 528 pairs
  // for 32 layers.
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b)
      if (!physics.LayersCollide(a, b)) physics.SetLayersCollide(a, b, true);
  for (auto [a, b] : session.physics().apart) physics.SetLayersCollide(a, b, false);
  physics.ResetStepClock();
  outside_path_.clear();
  // Comes last because it runs the creation and level-start hooks, which then find the new gravity
  // and layer rules in place.
  scene.CommitStaging(name, session.kept());
  return true;
}

}  // namespace grapnel
