// Body: the scene fields and the velocity and impulse operations on its b2Body.
#include "platform/physics/body.h"

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace grapnel {

void Body::Describe(ClassBuilder<Body>& d) {
  d.Field("type", &Body::type)
      .Choices({"static", "kinematic", "dynamic"})
      .Field("velocity", &Body::linear_velocity)
      .Field("gravityScale", &Body::gravity_scale)
      .Field("fixedRotation", &Body::fixed_rotation);
  GRAPNEL_OPERATIONS(d, SetType, SetGravityScale, SetFixedRotation, Stop);
}

Body::~Body() {
  // Destroys the b2Body and marks the areas this body owned dirty, so the next sync finds them
  // another Body or lets them stand alone.
  if (world_) world_->UnregisterBody(*this);
}

void Body::Attached() {
  if (!world_) object().scene().physics().RegisterBody(*this);
}

BodyType Body::body_type() const {
  // The match is exact and case-sensitive: "Dynamic" gives a static body.
  if (type == "dynamic") return BodyType::Dynamic;
  if (type == "kinematic") return BodyType::Kinematic;
  return BodyType::Static;
}

Vec2 Body::velocity() const {
  if (!b2body_) return linear_velocity;
  b2Vec2 v = b2body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body::SetVelocity(Vec2 v) {
  linear_velocity = v;
  // With no b2Body yet, the field is enough: SyncBody creates the body with it as the starting
  // velocity.
  if (!b2body_) return;
  b2body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  // Matching the field here keeps the next SyncBody from pushing the same velocity again.
  synced_velocity_ = v;
}

void Body::Stop() {
  SetVelocity({});
  if (b2body_) b2body_->SetAngularVelocity(0);
}

void Body::AddImpulse(Vec2 impulse) {
  if (!b2body_) {
    // Impulses add up until Sync applies the sum once, after fixtures give the body mass: (1, 0)
    // then (2, 0) lands as (3, 0).
    pending_impulse_ = pending_impulse_ + impulse;
    return;
  }
  if (b2body_->GetType() != b2_dynamicBody) return;
  b2body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
  b2Vec2 v = b2body_->GetLinearVelocity();
  linear_velocity = synced_velocity_ = {v.x, v.y};
}

}  // namespace grapnel
