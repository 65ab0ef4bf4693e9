// Transform: hierarchy and world/local conversion in 2D (z is carried along).
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"

namespace grapnel {
namespace {
// World values are derived, not stored: each getter recurses through parent_ and combines the
// parent's world value with the local one, so moving an ancestor needs no update below it. World
// setters go the other way, turning the target into a local value against the current parent, then
// Touch stamps the change. SetParent uses both directions to keep an object in place. Dividing by
// a zero scale yields 0, so an axis flattened by scale cannot be recovered.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

void Transform::NotePhysicsChange() { owner_.NotePhysicsChange(); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 s = lossy_scale();
  Vec2 p = Rotate({local.x * s.x, local.y * s.y}, rotation());
  Vec3 origin = position();
  return {origin.x + p.x, origin.y + p.y, origin.z + local.z * s.z};
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. With origin x 10, scale 2
// and no rotation, world x 14 becomes 4, then 2.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossy_scale();
  Vec3 origin = position();
  Vec2 p = Rotate({world.x - origin.x, world.y - origin.y}, -rotation());
  return {SafeDivide(p.x, s.x), SafeDivide(p.y, s.y), SafeDivide(world.z - origin.z, s.z)};
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  return parent_->transform.TransformPoint(local_position_);
}

float Transform::rotation() const {
  return local_rotation_.z + (parent_ ? parent_->transform.rotation() : 0.0f);
}

Vec3 Transform::euler_angles() const {
  if (!parent_) return local_rotation_;
  return local_rotation_ + parent_->transform.euler_angles();
}

Vec3 Transform::lossy_scale() const {
  if (!parent_) return local_scale_;
  Vec3 p = parent_->transform.lossy_scale();
  return {p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z};
}

void Transform::SetPosition(Vec3 p) {
  local_position_ = parent_ ? parent_->transform.InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(float z_degrees) {
  local_rotation_.z = z_degrees - (parent_ ? parent_->transform.rotation() : 0.0f);
  Touch();
}

Vec2 Transform::up() const { return Rotate({0, 1}, rotation()); }
Vec2 Transform::right() const { return Rotate({1, 0}, rotation()); }
void Transform::SetUp(Vec2 dir) {
  if (dir.x == 0 && dir.y == 0) return;
  SetRotation(AngleOfUpAxis(dir));
}

void Transform::SetParent(SceneObject* parent, bool keep_world) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->transform.parent_)
    if (p == &owner_) return;  // would make a cycle
  // These must be read before parent_ changes, because they are computed through the old parent
  // chain.
  Vec3 pos = position();
  float rot = rotation();
  Vec3 euler = euler_angles();
  Vec3 scale = lossy_scale();
  bool was_active = owner_.active_in_hierarchy();
  if (parent_) {
    auto& siblings = parent_->transform.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->transform.children_.push_back(&owner_);
  SceneObject::HierarchyChanged();
  if (keep_world) {
    Vec3 ps = parent_ ? parent_->transform.lossy_scale() : Vec3(1, 1, 1);
    local_scale_ = {SafeDivide(scale.x, ps.x), SafeDivide(scale.y, ps.y), SafeDivide(scale.z, ps.z)};
    Vec3 pe = parent_ ? parent_->transform.euler_angles() : Vec3();
    // The zero z is a placeholder that SetRotation fills in on the next line.
    local_rotation_ = {euler.x - pe.x, euler.y - pe.y, 0};
    SetRotation(rot);
    SetPosition(pos);
  }
  // With keep_world false no setter has run, yet the new parent still moves the object in the
  // world.
  Touch();
  owner_.HierarchyActivityChanged(was_active);
}

bool Transform::IsChildOf(const SceneObject& ancestor) const {
  for (SceneObject* p = parent_; p; p = p->transform.parent_)
    if (p == &ancestor) return true;
  return false;
}

// Takes the largest stamp up the chain. Leaving a parent stamped 9 for one stamped 3 still grows
// the result, since SetParent's Touch draws a fresh, higher stamp.
std::uint64_t Transform::version() const {
  std::uint64_t v = version_;
  for (SceneObject* p = parent_; p; p = p->transform.parent_) v = std::max(v, p->transform.version_);
  return v;
}

}  // namespace grapnel
