// Animator: reads its controller, advances the current state's clip, fires its events and takes
// transitions.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/engine.h"
#include "platform/json_keys.h"
#include "platform/scene.h"

namespace grapnel {

using json = nlohmann::json;

namespace {

// Stands in Transition::from for a transition out of whatever state is current. FindState also
// returns -1 for an unknown name, but StateIndex refuses that case, so a parsed -1 here can only
// mean "Any".
constexpr int kAnyState = -1;
constexpr const char* kAnyStateName = "Any";
/// A property value at or above this switches a flag (active, enabled) on.
constexpr float kFlagThreshold = 0.5f;
/// Classes whose colour a "color.*" curve drives first; after them, any component with a colour
/// field named "color".
constexpr const char* kColorClasses[] = {"SpriteRenderer", "UiImage", "TextLabel", "UiText"};

// A state refers to its clip by index into AnimatorMachine::clips. With -1 it has no clip:
// ApplyPose then writes nothing, so the objects keep the pose they had, and normalized_time()
// reports 1.
struct State {
  std::string name;
  int clip = -1;
};

// The conditions given are joined by "and": the trigger, the boolean's value and the clip's end
// must all hold at once. An empty name means that condition was not asked for, and bool_value is
// then not read.
struct Transition {
  int from = kAnyState;
  int to = 0;
  std::string trigger;
  std::string bool_name;
  bool bool_value = true;
  bool exit_time = false;
};

struct ControllerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The parse helpers report errors by throwing, which Parse turns back into a false result and a
// message. `where` grows as parsing descends, so a message can read: clip "walk": curve 1: keys
// must be in time order.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ControllerError(where.empty() ? what : where + ": " + what);
}

// Refuses keys outside the list, so a misspelled optional key such as "lop" is reported instead of
// quietly leaving "loop" at its default.
void CheckKeys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
  if (auto key = FirstUnknownKey(j, allowed)) Fail(where, "unknown key \"" + *key + "\"");
}

// A missing key gives a reference to a shared null, so callers treat an absent key and an explicit
// null alike. The null is static because the reference outlives this call; both branches are const
// json lvalues, so nothing is copied.
const json& Member(const json& j, const char* key) {
  static const json kNull;
  auto it = j.find(key);
  return it == j.end() ? kNull : *it;
}

float NumberOr(const json& j, const char* key, float fallback, const std::string& where) {
  const json& v = Member(j, key);
  if (v.is_null()) return fallback;
  if (!v.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  return v.get<float>();
}

bool BoolOr(const json& j, const char* key, bool fallback, const std::string& where) {
  const json& v = Member(j, key);
  if (v.is_null()) return fallback;
  if (!v.is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

std::string StringOr(const json& j, const char* key, const std::string& fallback, const std::string& where) {
  const json& v = Member(j, key);
  if (v.is_null()) return fallback;
  if (!v.is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
  return v.get<std::string>();
}

// Empty text counts as blank. The character is taken as unsigned char because isspace is undefined
// for negative values, which bytes above 127 would become where char is signed.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// States, transitions and the start refer to each other by position in these vectors, and
// clip_names runs parallel to clips. Animators also hold pointers into clips, so the vectors must
// not change once parsing is done.
struct AnimatorMachine {
  std::vector<std::string> clip_names;
  std::vector<AnimationClip> clips;
  std::vector<State> states;
  // The first state listed, unless the controller names another. With no states this index is out
  // of range, which is why Awake returns before using it.
  int start = 0;
  std::vector<Transition> transitions;

  int FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
      if (states[i].name == name) return static_cast<int>(i);
    return -1;
  }
  int FindClip(const std::string& name) const {
    for (std::size_t i = 0; i < clip_names.size(); ++i)
      if (clip_names[i] == name) return static_cast<int>(i);
    return -1;
  }
};

namespace {

AnimationCurve ParseCurve(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "a curve is a JSON object");
  CheckKeys(j, where, {"path", "property", "component", "keys"});
  AnimationCurve curve;
  curve.path = StringOr(j, "path", "", where);
  std::string property = StringOr(j, "property", "", where);
  if (!ParseAnimatedProperty(property, &curve.property)) Fail(where, "unknown property \"" + property + "\"");
  curve.component_class = StringOr(j, "component", "", where);
  // "enabled" belongs to a component rather than to the object, so ApplyCurve needs a class name
  // to find which component to switch.
  if (curve.property == AnimatedProperty::Enabled && curve.component_class.empty())
    Fail(where, "an \"enabled\" curve names its \"component\" class");
  const json& keys = Member(j, "keys");
  // At least one key is required here because ParseClip reads the last key of each curve without
  // checking.
  if (!keys.is_array() || keys.empty()) Fail(where, "\"keys\" must be a non-empty array of [time, value]");
  for (const json& k : keys) {
    if (!k.is_array() || k.size() < 2 || k.size() > 3 || !k[0].is_number() || !k[1].is_number())
      Fail(where, "a key is [time, value] or [time, value, \"step\"]");
    Keyframe key;
    key.time = k[0].get<float>();
    key.value = k[1].get<float>();
    // The optional third entry may be the word "step", a boolean or a number. [0.5, 1, "step"],
    // [0.5, 1, true] and [0.5, 1, 1] all mark a step key, while a third entry of 0 or false leaves
    // it unmarked.
    if (k.size() == 3) {
      if (k[2].is_string() && k[2].get<std::string>() == "step") key.step = true;
      else if (k[2].is_boolean()) key.step = k[2].get<bool>();
      else if (k[2].is_number()) key.step = k[2].get<float>() != 0;
      else Fail(where, "a key's third entry is \"step\" (or true / false)");
    }
    // Equal times are allowed, so times 0, 0.5, 0.5 pass while 0, 0.5, 0.4 are refused.
    if (!curve.keys.empty() && key.time < curve.keys.back().time) Fail(where, "keys must be in time order");
    curve.keys.push_back(key);
  }
  return curve;
}

// `length` must be the clip's final length, since the time is checked against it. Both ends are
// included: in a clip of length 2, events at 0 and at 2 are accepted and one at 2.1 is not.
AnimationEvent ParseEvent(const json& j, float length, const std::string& where) {
  if (!j.is_object()) Fail(where, "an event is a JSON object");
  CheckKeys(j, where, {"time", "operation", "argument"});
  AnimationEvent event;
  event.time = NumberOr(j, "time", 0, where);
  if (event.time < 0 || event.time > length) Fail(where, "\"time\" must lie within the clip's length");
  event.operation = StringOr(j, "operation", "", where);
  if (event.operation.empty()) Fail(where, "\"operation\" names the operation to call");
  const json& arg = Member(j, "argument");
  // Integers are tested first because is_number() is also true for them; in the other order 3
  // would reach the operation as a float. An absent argument leaves the event's default value in
  // place.
  if (arg.is_number_integer()) event.argument = arg.get<int>();
  else if (arg.is_number()) event.argument = arg.get<float>();
  else if (arg.is_string()) event.argument = arg.get<std::string>();
  else if (!arg.is_null()) Fail(where, "\"argument\" is a number or a string");
  return event;
}

AnimationClip ParseClip(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "a clip is a JSON object");
  CheckKeys(j, where, {"length", "loop", "curves", "events"});
  AnimationClip clip;
  clip.loop = BoolOr(j, "loop", false, where);
  const json& curves = Member(j, "curves");
  if (!curves.is_null() && !curves.is_array()) Fail(where, "\"curves\" must be an array");
  float last_key = 0;
  // A null json has size 0, so a clip without "curves" skips this loop; "events" below relies on
  // the same rule.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    clip.curves.push_back(ParseCurve(curves[i], where + ": curve " + std::to_string(i)));
    // Tracks the latest key over all curves: with curves ending at 0.5 and 1.25, the default
    // length becomes 1.25. A clip with no curves and no "length" gets length 0.
    last_key = std::max(last_key, clip.curves.back().keys.back().time);
  }
  // Without a length the clip ends at its last key.
  clip.length = NumberOr(j, "length", last_key, where);
  if (clip.length < 0) Fail(where, "\"length\" must not be negative");
  if (clip.loop && clip.length <= 0) Fail(where, "a looping clip needs a length above 0");
  const json& events = Member(j, "events");
  if (!events.is_null() && !events.is_array()) Fail(where, "\"events\" must be an array");
  for (std::size_t i = 0; i < events.size(); ++i)
    clip.events.push_back(ParseEvent(events[i], clip.length, where + ": event " + std::to_string(i)));
  // The stable sort keeps events with equal times in the order they were written.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

// Turns a state name into its index, so the states must be parsed before this runs. "Any" is
// accepted only where allow_any is set, which is for "from"; a transition has to lead to a real
// state. A missing name is refused as well.
int StateIndex(const AnimatorMachine& m, const json& j, const char* key, bool allow_any, const std::string& where) {
  std::string name = StringOr(j, key, "", where);
  if (allow_any && name == kAnyStateName) return kAnyState;
  int index = m.FindState(name);
  if (index < 0) Fail(where, std::string("\"") + key + "\" must name a state" + (allow_any ? " or \"Any\"" : "") +
                                 (name.empty() ? "" : ", not \"" + name + "\""));
  return index;
}

// The order of the sections matters: states look up clips by name, and the start and the
// transitions look up states. A failure throws midway and leaves `m` partly filled, so callers
// must discard it.
void ParseMachine(const std::string& text, AnimatorMachine* m) {
  // With exceptions off, a syntax error yields a discarded value, which the next line turns into a
  // plain message.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) Fail("", "the controller is not valid JSON");
  if (!doc.is_object()) Fail("", "a controller is a JSON object");
  CheckKeys(doc, "", {"clips", "states", "start", "transitions"});

  const json& clips = Member(doc, "clips");
  if (!clips.is_null() && !clips.is_object()) Fail("", "\"clips\" must be an object of named clips");
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    m->clip_names.push_back(it.key());
    m->clips.push_back(ParseClip(it.value(), "clip \"" + it.key() + "\""));
  }

  const json& states = Member(doc, "states");
  if (!states.is_null() && !states.is_array()) Fail("", "\"states\" must be an array");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    std::string where = "state " + std::to_string(i);
    if (!s.is_object()) Fail(where, "a state is a JSON object");
    CheckKeys(s, where, {"name", "clip"});
    State state;
    state.name = StringOr(s, "name", "", where);
    // "Any" is reserved because a transition's "from" gives it a special meaning; a state of that
    // name could not be told apart from it.
    if (state.name.empty() || state.name == kAnyStateName) Fail(where, "a state needs a name other than \"Any\"");
    // Names must be unique because FindState returns the first match, so a second state of the
    // same name could not be reached.
    if (m->FindState(state.name) >= 0) Fail(where, "two states are named \"" + state.name + "\"");
    std::string clip = StringOr(s, "clip", "", where);
    if (!clip.empty()) {
      state.clip = m->FindClip(clip);
      if (state.clip < 0) Fail("state \"" + state.name + "\"", "no clip named \"" + clip + "\"");
    }
    m->states.push_back(std::move(state));
  }

  std::string start = StringOr(doc, "start", "", "");
  if (!start.empty()) {
    m->start = m->FindState(start);
    if (m->start < 0) Fail("", "the start state \"" + start + "\" is not a state");
  }

  const json& transitions = Member(doc, "transitions");
  if (!transitions.is_null() && !transitions.is_array()) Fail("", "\"transitions\" must be an array");
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const json& t = transitions[i];
    std::string where = "transition " + std::to_string(i);
    if (!t.is_object()) Fail(where, "a transition is a JSON object");
    CheckKeys(t, where, {"from", "to", "trigger", "bool", "value", "exitTime"});
    Transition tr;
    tr.from = StateIndex(*m, t, "from", true, where);
    tr.to = StateIndex(*m, t, "to", false, where);
    tr.trigger = StringOr(t, "trigger", "", where);
    tr.bool_name = StringOr(t, "bool", "", where);
    tr.bool_value = BoolOr(t, "value", true, where);
    tr.exit_time = BoolOr(t, "exitTime", false, where);
    // A transition without conditions would be taken at the first step it was looked at, so one is
    // demanded.
    if (tr.trigger.empty() && tr.bool_name.empty() && !tr.exit_time)
      Fail(where, "a transition needs a \"trigger\", a \"bool\" or \"exitTime\"");
    if (tr.from == kAnyState && tr.exit_time) Fail(where, "\"exitTime\" needs a \"from\" state");
    m->transitions.push_back(std::move(tr));
  }
}

// Returns false for refused text and puts the reason in `error`, which may be null. Only
// controller and json errors are caught; others, such as running out of memory, pass through to
// the caller.
bool Parse(const std::string& text, AnimatorMachine* m, std::string* error) {
  try {
    ParseMachine(text, m);
    return true;
  } catch (const ControllerError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return false;
}

/// The parsed controller for a controller text, shared by every animator with the same text: a
/// crowd of animated copies reads one machine instead of each parsing and holding its own. Null
/// when the text is refused (`error` says why).
/// Every machine parsed since the scene loaded, held until it unloads: minions that come and go
/// in a fight find their machine parsed even when none of their kind is alive at that moment.
std::vector<std::shared_ptr<const AnimatorMachine>>& MachinesHeldForTheScene() {
  static std::vector<std::shared_ptr<const AnimatorMachine>> held;
  return held;
}

// The table is keyed by the whole text and holds weak pointers, so it does not itself keep a
// machine alive. An expired entry is parsed again and overwritten. Refused text is not stored, so
// each animator using it parses it again and gets its own error message.
std::shared_ptr<const AnimatorMachine> SharedMachine(const std::string& text, std::string* error) {
  static std::unordered_map<std::string, std::weak_ptr<const AnimatorMachine>> parsed;
  auto found = parsed.find(text);
  if (found != parsed.end())
    if (auto machine = found->second.lock()) return machine;
  auto machine = std::make_shared<AnimatorMachine>();
  if (!Parse(text, machine.get(), error)) return nullptr;
  // Forget texts whose animators are all gone, whenever the table has doubled, so it stays about
  // as small as what is loaded at a cost per parse that does not grow with it.
  static std::size_t prune_at = 64;
  if (parsed.size() >= prune_at) {
    for (auto it = parsed.begin(); it != parsed.end();) it = it->second.expired() ? parsed.erase(it) : std::next(it);
    // With 50 entries left the next sweep comes at 100; with 10 left it comes at 64, the floor.
    prune_at = std::max<std::size_t>(64, parsed.size() * 2);
  }
  parsed[text] = machine;
  MachinesHeldForTheScene().push_back(machine);
  return machine;
}

/// The component whose "color" field a colour curve drives, with that field.
Component* FindColorTarget(SceneObject& target, const FieldInfo** field) {
  auto color_field = [](const Component& c) -> const FieldInfo* {
    const FieldInfo* f = c.info().FindField("color");
    return f && f->type.kind == FieldKind::Color && !f->type.is_array ? f : nullptr;
  };
  // The class order wins over the component order: on an object holding a TextLabel and then a
  // SpriteRenderer, the SpriteRenderer is chosen, provided it has a single, non-array "color"
  // field.
  for (const char* preferred : kColorClasses)
    for (auto& c : target.components())
      if (c->info().name == preferred && (*field = color_field(*c))) return c.get();
  for (auto& c : target.components())
    if ((*field = color_field(*c))) return c.get();
  return nullptr;
}

}  // namespace

void Animator::Describe(ClassBuilder<Animator>& d) {
  d.JsonField("controller", &Animator::controller, &Animator::ValidateController)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaled_time);
  GRAPNEL_OPERATIONS(d, SetTrigger, ResetTrigger, Play);
}

void Animator::ReleaseMachinesHeldForTheScene() {
  // Swapping with an empty vector also frees the list's storage, which clear() would keep.
  // Machines that no animator holds are destroyed here, and their entries in SharedMachine's table
  // expire.
  std::vector<std::shared_ptr<const AnimatorMachine>>().swap(MachinesHeldForTheScene());
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Runs the same parse as Awake on a throwaway machine, so both accept the same texts. Blank text
// passes, as it means an animator without a controller.
bool Animator::ValidateController(const std::string& text, std::string* error) {
  if (IsBlank(text)) return true;
  AnimatorMachine m;
  return Parse(text, &m, error);
}

bool Animator::TriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Setting a trigger that is already set changes nothing, so two calls before the next step still
// cause one transition.
void Animator::SetTrigger(const std::string& name) {
  if (!TriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  auto it = std::find(triggers_.begin(), triggers_.end(), name);
  if (it == triggers_.end()) return;
  // Moving the last entry into the gap avoids shifting the rest; the list's order carries no
  // meaning.
  std::swap(*it, triggers_.back());
  triggers_.pop_back();
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Before Awake there is no machine to look the name up in, so it is kept, with a later call
// replacing an earlier one. After Awake the state is entered at once, even if it is already
// current, which restarts it.
void Animator::Play(const std::string& state) {
  if (!machine_) {
    play_before_awake_ = state;
    return;
  }
  int index = machine_->FindState(state);
  if (index >= 0) Enter(index);
}

const std::string& Animator::current_state() const {
  static const std::string kNone;
  return state_ >= 0 ? machine_->states[state_].name : kNone;
}

// After 3 seconds in a clip of length 2 this gives 1.5 if it loops and 1 if it does not. A missing
// or zero-length clip gives 1 before any division, so an "exitTime" transition out of such a state
// is ready at the first step.
float Animator::normalized_time() const {
  const AnimationClip* clip = current_clip();
  if (!clip || clip->length <= 0) return 1;
  double t = time_ / clip->length;
  return static_cast<float>(clip->Loops() ? t : std::min(t, 1.0));
}

const AnimationClip* Animator::current_clip() const { return clip_; }

void Animator::Awake() {
  clock_ = &engine().time;
  std::string error;
  if (!IsBlank(controller)) machine_ = SharedMachine(controller, &error);
  if (!machine_) {
    if (!IsBlank(controller))
      std::fprintf(stderr, "Animator on %s: controller ignored: %s\n", object().Path().c_str(), error.c_str());
    // An empty machine stands in for a blank or refused controller. From here on machine_ is not
    // null, which Play uses to tell whether Awake has run; with no states, state_ stays -1 and
    // Update does nothing.
    machine_ = std::make_shared<const AnimatorMachine>();
  }
  if (machine_->states.empty()) return;
  // A name kept by Play takes the place of the start state; if none was kept or it is unknown, the
  // start state is used.
  int first = machine_->FindState(play_before_awake_);
  play_before_awake_.clear();
  Enter(first >= 0 ? first : machine_->start);
}

// Only resets the bookkeeping. It neither fires events nor writes a pose; entry_pending_ leaves
// the events at time 0 to the next Update, so Play can be called from inside an event handler.
// `state` must be a valid index.
void Animator::Enter(int state) {
  state_ = state;
  loop_start_ = 0;
  int clip = machine_->states[state].clip;
  clip_ = clip >= 0 ? &machine_->clips[clip] : nullptr;
  time_ = 0;
  ++entries_;
  entry_pending_ = true;
}

// Each event goes to the first component on this object that has the named operation; if none has
// it, the event is dropped without a message.
bool Animator::FireEvents(double from, double to, bool include_from) {
  const AnimationClip* clip = clip_;
  if (!clip || clip->events.empty()) return true;
  // A handler may call Play on this animator. Comparing the entry count rather than the state
  // index also catches re-entering the same state, where the index would look unchanged.
  const std::uint64_t entry = entries_;
  clip->ForEachEventCrossed(from, to, include_from, [&](const AnimationEvent& e) {
    for (std::size_t i = 0; i < object().components().size(); ++i) {
      Component& c = *object().components()[i];
      if (c.info().FindOperation(e.operation)) {
        c.CallOperation(e.operation, e.argument);
        break;
      }
    }
    return entries_ == entry;
  });
  return entries_ == entry;
}

// One step runs in a fixed order: pending start events, time, events crossed, pose, then at most
// one transition. If an event changes the state, the step ends there, so the old state's remaining
// work is not applied to the new one.
void Animator::Update() {
  if (state_ < 0) return;
  float step = (unscaled_time ? clock_->unscaled_delta() : clock_->delta()) * speed;
  // Written as a negated test so that NaN, which compares false with everything, becomes 0 along
  // with negative steps.
  if (!(step > 0)) step = 0;
  if (entry_pending_) {
    entry_pending_ = false;
    if (!FireEvents(0, 0, true)) return;
  }
  double from = time_;
  time_ += step;
  // The start of the span is left out because the previous step, or the entry above, has already
  // dealt with events at that time.
  if (clip_ && !clip_->events.empty() && !FireEvents(from, time_, false)) return;
  ApplyPose();
  if (!machine_->transitions.empty() && TakeTransition()) {
    // The new state's start events and first pose are handled in this same step, so the flag Enter
    // set is cleared to keep them from firing again next time. If one of these events enters yet
    // another state, the flag is set again and that state starts at the next step.
    entry_pending_ = false;
    if (!FireEvents(0, 0, true)) return;
    ApplyPose();
  }
}

// The controller's order decides: the first transition whose conditions all hold wins. Its trigger
// is used up only then, so a trigger whose boolean or exit time does not hold yet stays set for
// later steps.
bool Animator::TakeTransition() {
  for (const Transition& t : machine_->transitions) {
    if (t.from != kAnyState && t.from != state_) continue;
    // From "Any" into the current state only a trigger restarts it; a held boolean would restart
    // it on every step.
    if (t.from == kAnyState && t.to == state_ && t.trigger.empty()) continue;
    if (!t.trigger.empty() && !TriggerSet(t.trigger)) continue;
    if (!t.bool_name.empty() && GetBool(t.bool_name) != t.bool_value) continue;
    if (t.exit_time && normalized_time() < 1) continue;
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    Enter(t.to);
    return true;
  }
  return false;
}

void Animator::ApplyPose() {
  const AnimationClip* clip = clip_;
  if (!clip) return;
  const float t = clip->LocalTime(time_, &loop_start_);
  const std::size_t count = clip->curves.size();
  // Each curve changes one axis or channel and reads the rest back first, so an x curve and a y
  // curve on one object combine. When two curves drive the same property, the later one wins.
  for (std::size_t i = 0; i < count; ++i) {
    const AnimationCurve& curve = clip->curves[i];
    const float value = i < kHintedCurves ? curve.Sample(t, &key_hints_[i]) : curve.Sample(t);
    SceneObject* target = curve.path.empty() ? &object() : object().FindChild(curve.path);
    // A curve whose path matches no child is skipped, and the other curves still apply.
    if (!target) continue;
    // The local transform, which nearly every curve drives, is written here directly; each write
    // only when the value changes, so a held pose does not count as movement.
    Transform& tr = target->transform;
    switch (curve.property) {
      // Each new value is built whole rather than through a reference into a copy, which would
      // make the copy pass through memory (a stall on every write).
      case AnimatedProperty::LocalPositionX: {
        Vec3 p = tr.local_position();
        if (p.x != value) tr.SetLocalPosition(Vec3(value, p.y, p.z));
        break;
      }
      case AnimatedProperty::LocalPositionY: {
        Vec3 p = tr.local_position();
        if (p.y != value) tr.SetLocalPosition(Vec3(p.x, value, p.z));
        break;
      }
      case AnimatedProperty::LocalPositionZ: {
        Vec3 p = tr.local_position();
        if (p.z != value) tr.SetLocalPosition(Vec3(p.x, p.y, value));
        break;
      }
      case AnimatedProperty::LocalScaleX: {
        Vec3 s = tr.local_scale();
        if (s.x != value) tr.SetLocalScale(Vec3(value, s.y, s.z));
        break;
      }
      case AnimatedProperty::LocalScaleY: {
        Vec3 s = tr.local_scale();
        if (s.y != value) tr.SetLocalScale(Vec3(s.x, value, s.z));
        break;
      }
      case AnimatedProperty::RotationZ: {
        Vec3 r = tr.local_rotation();
        if (r.z != value) tr.SetLocalRotation(Vec3(r.x, r.y, value));
        break;
      }
      default:
        ApplyCurve(*target, curve, value);
        break;
    }
  }
}

void Animator::ApplyCurve(SceneObject& target_object, const AnimationCurve& curve, float value) {
  SceneObject* target = &target_object;
  Transform& tr = target->transform;
  // Each write only when the value changes, so a held pose does not count as movement.
  auto set_position = [&](int axis) {
    Vec3 p = tr.position();
    float* c = axis == 0 ? &p.x : &p.y;
    if (*c != value) {
      *c = value;
      tr.SetPosition(p);
    }
  };
  // Changes one channel through the component's field description: the whole colour is read, one
  // float replaced and the colour written back. An object without a suitable "color" field is left
  // alone.
  auto set_color = [&](int channel) {
    const FieldInfo* field = nullptr;
    Component* c = FindColorTarget(*target, &field);
    if (!c) return;
    Value current = field->get(*c);
    const Color* got = current.As<Color>();
    if (!got) return;
    Color color = *got;
    float* ch = channel == 0 ? &color.r : channel == 1 ? &color.g : channel == 2 ? &color.b : &color.a;
    if (*ch != value) {
      *ch = value;
      field->set(*c, Value(color));
    }
  };
  switch (curve.property) {
    case AnimatedProperty::PositionX: set_position(0); break;
    case AnimatedProperty::PositionY: set_position(1); break;
    case AnimatedProperty::Active: {
      // A sampled value of 0.5 switches the object on and 0.49 switches it off. The comparison is
      // with the object's own flag, so SetActive runs only when that flag has to change.
      bool active = value >= kFlagThreshold;
      if (target->active_self() != active) target->SetActive(active);
      break;
    }
    case AnimatedProperty::ColorR: set_color(0); break;
    case AnimatedProperty::ColorG: set_color(1); break;
    case AnimatedProperty::ColorB: set_color(2); break;
    case AnimatedProperty::ColorA: set_color(3); break;
    case AnimatedProperty::Enabled: {
      bool on = value >= kFlagThreshold;
      // Only the first component of the named class is switched; further ones of the same class
      // keep their setting.
      for (auto& c : target->components())
        if (c->info().name == curve.component_class) {
          c->enabled = on;
          break;
        }
      break;
    }
    default:  // the local position, rotation and scale, which ApplyPose sets itself
      break;
  }
}

}  // namespace grapnel
