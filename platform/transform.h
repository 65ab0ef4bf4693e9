// Transform: an object's place in the hierarchy, with world and local values kept consistent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace grapnel {

class SceneObject;

/// Position, rotation (Euler degrees; the world is 2D, so z is the rotation that matters) and
/// scale relative to the parent. World values are derived from the parent chain on demand.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  Vec3 local_position() const { return local_position_; }
  Vec3 local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  // Inline: animators set these for every animated object on every frame.
  void SetLocalPosition(Vec3 p) { local_position_ = p; Touch(); }
  void SetLocalRotation(Vec3 euler_degrees) { local_rotation_ = euler_degrees; Touch(); }
  void SetLocalScale(Vec3 s) { local_scale_ = s; Touch(); }

  Vec3 position() const;
  /// World z rotation in degrees.
  float rotation() const;
  Vec3 euler_angles() const;
  /// The product of the scales up the parent chain.
  Vec3 lossy_scale() const;
  void SetPosition(Vec3 p);
  void SetRotation(float z_degrees);

  /// World axes of the object: up is local (0, 1) turned by the world rotation.
  Vec2 up() const;
  Vec2 right() const;
  /// Turns the object so that its up axis points along `dir` (world).
  void SetUp(Vec2 dir);
  void Translate(Vec3 world_delta) { SetPosition(position() + world_delta); }

  /// World point of a point given in this object's local space, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Re-parents; with `keep_world` the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keep_world = true);
  bool IsChildOf(const SceneObject& ancestor) const;

  /// Changes (grows) whenever this transform or any ancestor's changes; physics uses it to see
  /// whether game code moved a body.
  std::uint64_t version() const;

 private:
  friend class SceneObject;
  friend class Scene;
  /// Stamps the transform with a new value of one counter shared by all transforms (a change
  /// anywhere gets a stamp larger than any before, so the largest stamp up a parent chain changes
  /// whenever anything in the chain does), and tells physics that this object and everything
  /// below it moved.
  void Touch() {
    version_ = ++stamp_;
    NotePhysicsChange();
  }
  void NotePhysicsChange();

  static inline std::uint64_t stamp_ = 0;

  SceneObject& owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 local_position_{};
  Vec3 local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  std::uint64_t version_ = 0;
};

}  // namespace grapnel
