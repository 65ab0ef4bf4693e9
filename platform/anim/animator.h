// Animator: a state machine of animation clips driven by named triggers and booleans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

struct AnimationClip;
struct AnimationCurve;
/// The parsed controller: clips, states and transitions (defined in animator.cpp).
struct AnimatorMachine;
class GameTime;

/// Plays one clip per state and moves between states by its controller's transitions. The
/// controller is JSON: clips (curves and events), states, the start state and transitions (from a
/// state or "Any", on a trigger, a boolean's value or the clip's end). Transitions are instant.
class Animator : public Component {
  GRAPNEL_COMPONENT(Animator)
 public:
  Animator();
  ~Animator() override;

  /// Playback rate; 0 holds, negative counts as 0.
  float speed = 1;
  /// Runs in real time, so it animates while the game is paused.
  bool unscaled_time = false;
  /// Controller JSON, read at creation; a bad one leaves the animator empty.
  std::string controller;

  /// Lets go of the parsed machines kept since the scene loaded (animators alive keep their own);
  /// called when a scene unloads.
  static void ReleaseMachinesHeldForTheScene();
  /// Checks controller text; on failure `error` says which clip, state or transition is wrong.
  static bool ValidateController(const std::string& json, std::string* error);

  /// A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  /// False for a boolean never set.
  bool GetBool(const std::string& name) const;
  /// Enters the state from its beginning; its start events fire at the next step. Unknown names
  /// are ignored.
  void Play(const std::string& state);

  /// Empty when the controller has no states.
  const std::string& current_state() const;
  /// Seconds in the state over the clip's length: past 1 as a looping clip repeats, held at 1 at
  /// the end of a clip that does not loop (and 1 for a state without a clip).
  float normalized_time() const;

  void Awake() override;
  void Update() override;

 private:
  void Enter(int state);
  /// Fires the events between two times of the current state; false when an event changed state.
  bool FireEvents(double from, double to, bool include_from);
  void ApplyPose();
  /// Applies a curve's value to a property other than the local position, rotation and scale
  /// (which ApplyPose writes itself).
  void ApplyCurve(SceneObject& target, const AnimationCurve& curve, float value);
  /// Takes the first transition whose conditions hold, if any; false when none was taken.
  bool TakeTransition();
  bool TriggerSet(const std::string& name) const;
  const AnimationClip* current_clip() const;

  /// Curves past this many in a clip are sampled without a remembered key pair.
  static constexpr std::size_t kHintedCurves = 6;

  // What every step reads comes first, next to the component's own fields and the speed, so a
  // step touches as few cache lines as it can.
  /// The engine's clock, kept at creation: one read instead of three on every step.
  const GameTime* clock_ = nullptr;
  /// The current state's clip, or null; points into `machine_`.
  const AnimationClip* clip_ = nullptr;
  double time_ = 0;
  /// When the current loop of a looping clip began (see AnimationClip::LocalTime).
  double loop_start_ = 0;
  /// Shared with every animator of the same controller text; never changed once parsed.
  std::shared_ptr<const AnimatorMachine> machine_;
  int state_ = -1;
  bool entry_pending_ = false;
  /// Per curve of the current clip, the key pair it sampled last (see AnimationCurve::Sample).
  std::array<std::uint32_t, kHintedCurves> key_hints_{};
  /// Counts state entries, so event handlers that change state end the step that fired them.
  std::uint64_t entries_ = 0;
  std::string play_before_awake_;
  /// The triggers set, in no order; a short list whose storage is reused as triggers come and go.
  std::vector<std::string> triggers_;
  std::map<std::string, bool> bools_;
};

}  // namespace grapnel
