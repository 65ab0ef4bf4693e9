// Body: makes an object and the areas below it one rigid body, static, kinematic or dynamic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"

class b2Body;

namespace grapnel {

class Area;
class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

/// A rigid body for its object and for every area on it or below it (down to the next Body).
/// A body follows its object's transform when game code moves the object; a dynamic body (and a
/// kinematic one with a velocity) writes its motion back to the transform after each step.
class Body : public Component {
  GRAPNEL_COMPONENT(Body)
 public:
  ~Body() override;

  /// "static", "kinematic" or "dynamic"; any other word counts as static.
  std::string type = "dynamic";
  /// Scene field "velocity": the velocity to start with; after each step, the current one.
  Vec2 linear_velocity;
  float gravity_scale = 1;
  /// A body with fixed rotation never turns.
  bool fixed_rotation = false;

  BodyType body_type() const;
  /// Takes effect at the next physics step.
  void SetType(const std::string& new_type) { type = new_type; }
  void SetGravityScale(float scale) { gravity_scale = scale; }
  void SetFixedRotation(bool fixed) { fixed_rotation = fixed; }

  /// World units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Zero velocity, linear and angular.
  void Stop();
  /// Changes the velocity of a dynamic body by impulse / mass at once; ignored by other types.
  void AddImpulse(Vec2 impulse);

  void Attached() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* b2body_ = nullptr;
  /// The transform version last pushed to or pulled from the b2Body; another means game code moved it.
  std::uint64_t synced_version_ = 0;
  /// Where the b2Body was when last synced, so a pull writes only real motion.
  Vec2 synced_position_;
  float synced_angle_ = 0;
  /// The velocity last given to or read from the b2Body; a different field value was set by code.
  Vec2 synced_velocity_;
  Vec2 pending_impulse_;
  /// The areas built on this body's b2Body, solid or trigger.
  std::vector<Area*> areas_;
  /// Every area whose nearest Body this is (built or not), so that removing the body visits them
  /// alone.
  std::vector<Area*> owned_;
  /// Whether the b2Body existed and was enabled at the last sync: its areas are synced again when
  /// that changes.
  bool synced_live_ = false;
};

}  // namespace grapnel
