// Area, BoxArea, CircleArea: registration with the scene's physics world and the scene fields.
#include "platform/physics/area.h"

#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace grapnel {

Area::~Area() { Detach(); }

void Area::Attached() {
  if (!world_) object().scene().physics().RegisterArea(*this);
}

void Area::Detach() {
  // UnregisterArea clears world_, so the second Detach, from ~Area after a derived destructor,
  // does nothing.
  if (world_) world_->UnregisterArea(*this);
}

void Area::NoteChange() {
  // Repeated notices before a sync cost nothing: MarkDirty returns early for an area already in
  // its list.
  if (world_) world_->MarkDirty(*this);
}

// Still works in exit hooks during Detach, because UnregisterArea puts owner_ back after taking
// the area off the Body's list.
SceneObject& Area::body_object() const { return owner_ ? owner_->object() : object(); }

void BoxArea::Describe(ClassBuilder<BoxArea>& d) {
  DescribeArea(d);
  GRAPNEL_FIELDS(d, size);
}

BoxArea::~BoxArea() { Detach(); }

AreaShape BoxArea::shape() const {
  AreaShape s;
  s.kind = AreaShape::Kind::Box;
  s.size = size;
  return s;
}

void CircleArea::Describe(ClassBuilder<CircleArea>& d) {
  DescribeArea(d);
  GRAPNEL_FIELDS(d, radius);
}

CircleArea::~CircleArea() { Detach(); }

AreaShape CircleArea::shape() const {
  AreaShape s;
  s.kind = AreaShape::Kind::Circle;
  s.radius = radius;
  return s;
}

}  // namespace grapnel
