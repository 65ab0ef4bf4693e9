// PhysicsWorld: syncs areas and bodies into Box2D, steps it at a fixed rate, pulls motion back,
// and hands trigger contacts from the persistent trigger pairs to the objects' hooks.
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/body.h"
#include "platform/physics/trigger_pairs.h"
#include "platform/scene.h"

namespace grapnel {
namespace {
// The mass of a dynamic body that has only trigger areas.
constexpr float kUnitMass = 1.0f;

constexpr float kSolidDensity = 1;
/// The smallest half size or radius handed to Box2D; it cannot take shapes without area.
constexpr float kMinExtent = 0.005f;
/// Geometry changes below this (rounding of transform round trips) keep the fixture.
constexpr float kGeometryTolerance = 1e-5f;
/// Frame times that add up to a rounding error short of a step still take it.
constexpr double kStepTolerance = 1e-6;
/// How many hooks ahead delivery asks the memory for the areas, then for their objects, then for
/// the objects' lists of components, then for the first components of those lists.
constexpr std::size_t kPrefetchAreas = 16;
constexpr std::size_t kPrefetchObjects = 12;
constexpr std::size_t kPrefetchComponentLists = 8;
constexpr std::size_t kPrefetchComponents = 4;
/// How many components of an object delivery asks for ahead.
constexpr std::size_t kPrefetchComponentsPerObject = 2;

b2Vec2 ToB2(Vec2 v) { return b2Vec2(v.x, v.y); }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Vec2 RotateByRadians(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Near(float a, float b) { return std::fabs(a - b) <= kGeometryTolerance; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

Area* AreaOf(b2Fixture* fixture) { return reinterpret_cast<Area*>(fixture->GetUserData().pointer); }

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: break;
  }
  return b2_staticBody;
}

/// Adapts a callable to Box2D's AABB query callback.
template <class F>
class QueryFn final : public b2QueryCallback {
 public:
  explicit QueryFn(F& f) : f_(f) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F& f_;
};

/// Adapts a callable to the broad-phase's query callback (by proxy id).
template <class F>
class ProxyQueryFn {
 public:
  explicit ProxyQueryFn(F& f) : f_(f) {}
  bool QueryCallback(int proxy) { return f_(proxy); }

 private:
  F& f_;
};

/// Adapts a callable to the broad-phase's ray cast callback (by proxy id).
template <class F>
class ProxyRayFn {
 public:
  explicit ProxyRayFn(F& f) : f_(f) {}
  float RayCastCallback(const b2RayCastInput& input, int proxy) { return f_(input, proxy); }

 private:
  F& f_;
};

/// Adapts a callable to Box2D's ray cast callback.
template <class F>
class RayFn final : public b2RayCastCallback {
 public:
  explicit RayFn(F& f) : f_(f) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return f_(fixture, point, normal, fraction);
  }

 private:
  F& f_;
};

}  // namespace

class PhysicsWorld::ContactFilter final : public b2ContactFilter {
 public:
  explicit ContactFilter(const PhysicsWorld& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.FixturesCollide(a, b); }

 private:
  const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      contact_filter_(std::make_unique<ContactFilter>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, kDefaultGravityY))),
      triggers_(std::make_unique<TriggerPairs>(*this)) {
  std::fill(std::begin(collide_), std::end(collide_), kAllLayers);
  world_->SetContactFilter(contact_filter_.get());
  // Most objects move by their transform, which never wakes a sleeping body; keep all awake.
  world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene frees its objects first; anything still registered forgets this world.
  for (Area* area : areas_) {
    area->world_ = nullptr;
    area->owner_ = nullptr;
    area->dirty_slot_ = Area::kNotDirty;
    area->fixture_ = nullptr;
    area->fixture_body_ = nullptr;
    area->own_body_ = nullptr;
    area->carrier_ = nullptr;
    area->in_physics_ = false;
    area->moved_slot_ = Area::kNotMoved;
    area->slot_ = Area::kNoSlot;
    area->partners_.clear();
  }
  for (Body* body : bodies_) {
    body->world_ = nullptr;
    body->b2body_ = nullptr;
    body->areas_.clear();
    body->owned_.clear();
  }
}

// --- Registration ------------------------------------------------------------------------------

void PhysicsWorld::MarkDirty(Area& area) {
  if (area.dirty_slot_ != Area::kNotDirty) return;
  area.dirty_slot_ = static_cast<std::uint32_t>(dirty_.size());
  dirty_.push_back({area.id_, &area});
}

void PhysicsWorld::SetOwner(Area& area, Body* owner) {
  if (area.owner_ == owner) return;
  if (area.owner_) {
    std::vector<Area*>& list = area.owner_->owned_;
    auto it = std::find(list.begin(), list.end(), &area);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  area.owner_ = owner;
  if (owner) owner->owned_.push_back(&area);
}

bool PhysicsWorld::FieldsChanged(const Area& area) {
  if (area.enabled != area.seen_enabled_ || ClampLayer(area.object().layer) != area.seen_layer_) return true;
  return area.seen_valid_ && (area.is_trigger != area.seen_trigger_ || !(area.offset == area.seen_offset_) ||
                              !(area.shape() == area.seen_shape_));
}

void PhysicsWorld::RegisterArea(Area& area) {
  area.world_ = this;
  area.id_ = next_area_id_++;
  areas_.push_back(&area);
  MarkDirty(area);
  stale_ = true;
}

void PhysicsWorld::UnregisterArea(Area& area) {
  // Take its contacts out first, so nothing here points at it while exit hooks run.
  DropFixture(area);
  DropOwnBody(area);
  std::vector<Ref<Area>> others;
  for (Area* other : triggers_->Forget(area)) others.emplace_back(other);
  if (delivering_) freed_while_delivering_.insert(&area);
  auto it = std::lower_bound(areas_.begin(), areas_.end(), area.id_, [](const Area* a, std::uint64_t id) { return a->id_ < id; });
  if (it != areas_.end() && *it == &area) areas_.erase(it);
  if (area.dirty_slot_ != Area::kNotDirty) {
    const DirtyArea last = dirty_.back();
    dirty_[area.dirty_slot_] = last;
    last.area->dirty_slot_ = area.dirty_slot_;
    dirty_.pop_back();
    area.dirty_slot_ = Area::kNotDirty;
  }
  // A body destroyed later must not find this area in its list (its exit hooks below still read
  // the body object, which stays as the area knew it).
  Body* owner = area.owner_;
  SetOwner(area, nullptr);
  area.owner_ = owner;
  area.world_ = nullptr;

  // Exits go at once to every object of each contact that is not being freed: the other area's
  // object and body object, and this area's body object when that one stays.
  for (const Ref<Area>& other_ref : others) {
    Area* other = other_ref.get();
    if (!other) continue;
    if (!other->object().destroyed()) other->object().SendTriggerExit(area);
    if (!(other = other_ref.get())) continue;
    SceneObject& other_body = other->body_object();
    if (&other_body != &other->object() && !other_body.destroyed()) other_body.SendTriggerExit(area);
    if (!(other = other_ref.get())) continue;
    SceneObject& own_body = area.body_object();
    if (&own_body != &area.object() && !own_body.destroyed()) own_body.SendTriggerExit(*other);
  }
}

void PhysicsWorld::RegisterBody(Body& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  ++bodies_generation_;
  // The areas below may have a new nearest Body.
  body.object().NotePhysicsChange();
  stale_ = true;
}

void PhysicsWorld::UnregisterBody(Body& body) {
  while (!body.areas_.empty()) DropFixture(*body.areas_.back());
  // Only the areas this body owned look for another.
  for (Area* area : body.owned_) {
    area->owner_ = nullptr;
    MarkDirty(*area);
  }
  body.owned_.clear();
  if (body.b2body_) world_->DestroyBody(body.b2body_);
  body.b2body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  body.world_ = nullptr;
  ++bodies_generation_;
  stale_ = true;
}

void PhysicsWorld::DropFixture(Area& area) {
  if (area.fixture_) area.fixture_body_->DestroyFixture(area.fixture_);
  if (area.in_physics_) triggers_->DropProxy(area);
  if (area.carrier_) {
    std::vector<Area*>& list = area.carrier_->areas_;
    auto it = std::find(list.begin(), list.end(), &area);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  area.fixture_ = nullptr;
  area.fixture_body_ = nullptr;
  area.carrier_ = nullptr;
  area.in_physics_ = false;
}

void PhysicsWorld::DropOwnBody(Area& area) {
  if (!area.own_body_) return;
  if (area.fixture_body_ == area.own_body_) DropFixture(area);
  world_->DestroyBody(area.own_body_);
  area.own_body_ = nullptr;
}

// --- Settings ----------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }
Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetLayersCollide(int layer_a, int layer_b, bool collide) {
  if (layer_a < 0 || layer_a >= kLayerCount || layer_b < 0 || layer_b >= kLayerCount) return;
  if (collide) {
    collide_[layer_a] |= LayerBit(layer_b);
    collide_[layer_b] |= LayerBit(layer_a);
  } else {
    collide_[layer_a] &= ~LayerBit(layer_b);
    collide_[layer_b] &= ~LayerBit(layer_a);
  }
  ++filter_generation_;
  for (Area* area : areas_) MarkDirty(*area);
}

bool PhysicsWorld::LayersCollide(int layer_a, int layer_b) const {
  return (collide_[ClampLayer(layer_a)] & LayerBit(layer_b)) != 0;
}

bool PhysicsWorld::FixturesCollide(b2Fixture* a, b2Fixture* b) const {
  return LayersCollide(AreaOf(a)->built_layer_, AreaOf(b)->built_layer_);
}

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Advance(float scaled_dt) {
  if (scaled_dt > 0) accumulator_ += scaled_dt;
  int steps = 0;
  while (accumulator_ + kStepTolerance >= kFixedStep && steps < kMaxStepsPerFrame) {
    accumulator_ -= kFixedStep;
    Step();
    ++steps;
  }
  // Time beyond the cap is dropped.
  if (steps == kMaxStepsPerFrame || accumulator_ < 0) accumulator_ = 0;
  // Queries made later in the frame see this frame's scene even when no step ran.
  if (steps == 0) Sync();
}

void PhysicsWorld::Step() {
  Sync();
  world_->Step(kFixedStep, kVelocityIterations, kPositionIterations);
  ++steps_taken_;
  PullBodies();
  triggers_->Update();
  DeliverTriggerEvents();
}

void PhysicsWorld::Sync() {
  // Bodies first: an area's fixture goes on its body's b2Body.
  for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  // Areas sync only when told of a change, or when a field written with no notice changed.
  for (Area* area : areas_)
    if (area->dirty_slot_ == Area::kNotDirty && FieldsChanged(*area)) MarkDirty(*area);
  // In id order, as a pass over every area would take them: fixtures are made in the same order.
  syncing_.swap(dirty_);
  dirty_.clear();
  for (const DirtyArea& d : syncing_) d.area->dirty_slot_ = Area::kNotDirty;
  SceneObject::NewPhysicsEpoch();
  // Changes are mostly heard in creation order already; such a list needs no sort.
  auto by_id = [](const DirtyArea& a, const DirtyArea& b) { return a.id < b.id; };
  if (!std::is_sorted(syncing_.begin(), syncing_.end(), by_id)) std::sort(syncing_.begin(), syncing_.end(), by_id);
  for (const DirtyArea& d : syncing_) SyncArea(*d.area);
  syncing_.clear();
  // A dynamic body made only of triggers has no density; Box2D would leave it massless and deaf
  // to impulses, so such a body weighs one unit (what the game's pushes are tuned for).
  for (Body* body : bodies_) {
    b2Body* b = body->b2body_;
    if (b && b->GetType() == b2_dynamicBody && b->GetMass() == 0) {
      b2MassData unit;
      unit.mass = kUnitMass;
      unit.center = b2Vec2_zero;
      unit.I = kUnitMass;
      b->SetMassData(&unit);
    }
  }
  // Impulses given before the b2Body existed, now that its fixtures give it mass.
  for (Body* body : bodies_) {
    if (!body->b2body_ || (body->pending_impulse_.x == 0 && body->pending_impulse_.y == 0)) continue;
    body->b2body_->ApplyLinearImpulseToCenter(ToB2(body->pending_impulse_), true);
    body->pending_impulse_ = {};
  }
  // Queries see the trigger proxies where the areas are now.
  triggers_->Place();
  stale_ = false;
}

void PhysicsWorld::SyncIfStale() {
  if (stale_) Sync();
}

void PhysicsWorld::SyncBody(Body& body) {
  SceneObject& object = body.object();
  b2Body* b = body.b2body_;
  // Its areas build on it or leave with it: they sync again when that changes.
  bool live = object.active_in_hierarchy() && body.enabled;
  if (live != body.synced_live_) {
    body.synced_live_ = live;
    for (Area* area : body.owned_) MarkDirty(*area);
  }
  if (!object.active_in_hierarchy()) {
    if (b && b->IsEnabled()) b->SetEnabled(false);
    return;
  }
  Transform& t = object.transform;
  std::uint64_t version = t.version();
  b2BodyType type = ToB2(body.body_type());
  if (!b) {
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(t.position().xy());
    def.angle = t.rotation() * kDegToRad;
    def.linearVelocity = ToB2(body.linear_velocity);
    def.gravityScale = body.gravity_scale;
    def.fixedRotation = body.fixed_rotation;
    def.enabled = body.enabled;
    b = body.b2body_ = world_->CreateBody(&def);
    body.synced_version_ = version;
    body.synced_position_ = FromB2(def.position);
    body.synced_angle_ = def.angle;
    body.synced_velocity_ = body.linear_velocity;
  } else {
    if (b->IsEnabled() != body.enabled) b->SetEnabled(body.enabled);
    if (b->GetType() != type) b->SetType(type);
    if (b->GetGravityScale() != body.gravity_scale) b->SetGravityScale(body.gravity_scale);
    if (b->IsFixedRotation() != body.fixed_rotation) b->SetFixedRotation(body.fixed_rotation);
    if (version != body.synced_version_) {
      // Game code moved the object: the body goes where the transform says.
      Vec2 p = t.position().xy();
      float angle = t.rotation() * kDegToRad;
      b->SetTransform(ToB2(p), angle);
      MarkAreasMoved(body);
      body.synced_version_ = version;
      body.synced_position_ = p;
      body.synced_angle_ = angle;
    }
    if (!(body.linear_velocity == body.synced_velocity_)) {
      b->SetLinearVelocity(ToB2(body.linear_velocity));
      body.synced_velocity_ = body.linear_velocity;
    }
  }
}

void PhysicsWorld::SyncArea(Area& area) {
  SceneObject& object = area.object();
  area.seen_enabled_ = area.enabled;
  area.seen_layer_ = ClampLayer(object.layer);
  if (!area.enabled || !object.active_in_hierarchy()) {
    DropFixture(area);
    DropOwnBody(area);
    area.seen_valid_ = false;
    return;
  }
  if (area.owner_ && !area.owner_->enabled) {
    // A disabled body takes its areas out with it.
    DropFixture(area);
    area.seen_valid_ = false;
    return;
  }
  Transform& t = object.transform;
  std::uint64_t version = t.version();
  AreaShape shape = area.shape();
  bool moved = !area.seen_valid_ || version != area.seen_version_ || t.parent() != area.seen_parent_;
  bool changed = moved || area.seen_bodies_generation_ != bodies_generation_ || !(shape == area.seen_shape_) ||
                 !(area.offset == area.seen_offset_) || area.is_trigger != area.seen_trigger_;
  if (changed) {
    // The nearest Body changes only with the hierarchy or the set of bodies.
    Body* owner = area.owner_;
    if (!area.seen_valid_ || area.seen_bodies_generation_ != bodies_generation_ ||
        area.seen_hierarchy_epoch_ != SceneObject::hierarchy_epoch()) {
      owner = object.GetComponentInParent<Body>();
      area.seen_hierarchy_epoch_ = SceneObject::hierarchy_epoch();
    }
    if (owner != area.owner_) {
      DropFixture(area);
      SetOwner(area, owner);
    }
    if (owner) DropOwnBody(area);
    if (owner && (!owner->enabled || !owner->b2body_)) {
      DropFixture(area);
      area.seen_valid_ = false;
      return;
    }
    // A solid needs a b2Body to carry its fixture; a trigger standing alone keeps its own place.
    bool sensor = area.is_trigger;
    if (!owner && sensor) DropOwnBody(area);
    b2Body* target = owner ? owner->b2body_ : area.own_body_;
    if (!target && !sensor) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(t.position().xy());
      def.angle = t.rotation() * kDegToRad;
      target = area.own_body_ = world_->CreateBody(&def);
    } else if (target && target == area.own_body_ && moved) {
      target->SetTransform(ToB2(t.position().xy()), t.rotation() * kDegToRad);
      triggers_->MarkMoved(area);
    } else if (!target) {
      b2Rot turn(t.rotation() * kDegToRad);
      area.own_position_ = t.position().xy();
      area.own_sin_ = turn.s;
      area.own_cos_ = turn.c;
      triggers_->MarkMoved(area);
    }

    // The shape in the frame of its b2Body.
    Vec3 scale = t.lossy_scale();
    Vec2 abs_scale{std::fabs(scale.x), std::fabs(scale.y)};
    Area::Geometry g;
    g.kind = shape.kind;
    g.sensor = sensor;
    if (shape.kind == AreaShape::Kind::Box) {
      g.extent = {std::max(shape.size.x * abs_scale.x * 0.5f, kMinExtent), std::max(shape.size.y * abs_scale.y * 0.5f, kMinExtent)};
    } else {
      float r = std::max(shape.radius * std::max(abs_scale.x, abs_scale.y), kMinExtent);
      g.extent = {r, r};
    }
    SceneObject& body_object = owner ? owner->object() : object;
    if (&body_object == &object) {
      g.center = {area.offset.x * scale.x, area.offset.y * scale.y};
      g.angle = 0;
    } else {
      const Transform& bt = body_object.transform;
      float body_angle = bt.rotation() * kDegToRad;
      g.center = RotateByRadians(t.TransformPoint(Vec3(area.offset)).xy() - bt.position().xy(), -body_angle);
      g.angle = t.rotation() * kDegToRad - body_angle;
    }
    b2Rot local_turn(g.angle);
    g.angle_sin = local_turn.s;
    g.angle_cos = local_turn.c;

    const Area::Geometry& b = area.built_;
    bool same = area.in_physics_ && area.fixture_body_ == target && b.kind == g.kind && b.sensor == g.sensor &&
                Near(b.extent, g.extent) && Near(b.center, g.center) && Near(b.angle, g.angle);
    if (!same) {
      DropFixture(area);
      if (!sensor) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (g.kind == AreaShape::Kind::Box) {
          box.SetAsBox(g.extent.x, g.extent.y, ToB2(g.center), g.angle);
          def.shape = &box;
        } else {
          circle.m_radius = g.extent.x;
          circle.m_p = ToB2(g.center);
          def.shape = &circle;
        }
        def.density = kSolidDensity;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&area);
        area.fixture_ = target->CreateFixture(&def);
      }
      area.built_layer_ = ClampLayer(object.layer);
      area.built_filter_generation_ = filter_generation_;
      area.fixture_body_ = target;
      area.built_ = g;
      area.in_physics_ = true;
      if (owner) {
        area.carrier_ = owner;
        owner->areas_.push_back(&area);
      }
      triggers_->MarkMoved(area);
    }
    area.seen_valid_ = true;
    area.seen_version_ = version;
    area.seen_parent_ = t.parent();
    area.seen_bodies_generation_ = bodies_generation_;
    area.seen_shape_ = shape;
    area.seen_offset_ = area.offset;
    area.seen_trigger_ = area.is_trigger;
  }
  int layer = ClampLayer(object.layer);
  if (area.in_physics_ && (layer != area.built_layer_ || area.built_filter_generation_ != filter_generation_)) {
    area.built_layer_ = layer;
    area.built_filter_generation_ = filter_generation_;
    if (area.fixture_) area.fixture_->Refilter();
    triggers_->Refilter(area);
  }
}

void PhysicsWorld::PullBodies() {
  for (Body* body : bodies_) {
    b2Body* b = body->b2body_;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    Vec2 v = FromB2(b->GetLinearVelocity());
    body->linear_velocity = body->synced_velocity_ = v;
    Vec2 p = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    if (p == body->synced_position_ && angle == body->synced_angle_) continue;
    MarkAreasMoved(*body);
    Transform& t = body->object().transform;
    t.SetPosition(Vec3(p.x, p.y, t.position().z));
    if (angle != body->synced_angle_) t.SetRotation(angle * kRadToDeg);
    body->synced_position_ = p;
    body->synced_angle_ = angle;
    body->synced_version_ = t.version();
  }
}

// --- Triggers ----------------------------------------------------------------------------------

void PhysicsWorld::MarkAreasMoved(const Body& body) {
  for (Area* area : body.areas_) triggers_->MarkMoved(*area);
}

void PhysicsWorld::DeliverTriggerEvents() {
  // Hooks may create and destroy objects, or even free some (a scene loaded at once): an area
  // freed meanwhile is noted by UnregisterArea, and both areas are checked before each call.
  auto send = [](TriggerContact kind, SceneObject& to, Area& other) {
    switch (kind) {
      case TriggerContact::Enter: to.SendTriggerEnter(other); break;
      case TriggerContact::Stay: to.SendTriggerStay(other); break;
      case TriggerContact::Exit: to.SendTriggerExit(other); break;
    }
  };
  auto live = [this](const Area* a, const Area* b) {
    return freed_while_delivering_.empty() ||
           (!freed_while_delivering_.count(a) && !freed_while_delivering_.count(b));
  };
  auto deliver = [&](TriggerContact kind, Area* self, Area* other) {
    if (!live(self, other)) return;
    SceneObject& own = self->object();
    send(kind, own, *other);
    if (!live(self, other)) return;
    SceneObject& body_object = self->body_object();
    if (&body_object != &own) send(kind, body_object, *other);
  };
  delivering_ = true;
  // Exits, then enters, then stays, each in pair order.
  for (TriggerContact kind : {TriggerContact::Exit, TriggerContact::Enter, TriggerContact::Stay}) {
    const std::vector<TriggerEvent>& events = triggers_->events(kind);
    for (std::size_t i = 0; i < events.size(); ++i) {
      // Large scenes spread their objects over more memory than the caches hold: ask for the
      // areas a few hooks ahead, and for their objects once the areas are near. (Only while no
      // area was freed, so every pointer read is still live.)
      if (i + kPrefetchAreas < events.size()) {
        __builtin_prefetch(events[i + kPrefetchAreas].a);
        __builtin_prefetch(events[i + kPrefetchAreas].b);
      }
      if (freed_while_delivering_.empty()) {
        if (i + kPrefetchObjects < events.size()) {
          __builtin_prefetch(&events[i + kPrefetchObjects].a->object());
          __builtin_prefetch(&events[i + kPrefetchObjects].b->object());
        }
        if (i + kPrefetchComponentLists < events.size()) {
          __builtin_prefetch(events[i + kPrefetchComponentLists].a->object().components().data());
          __builtin_prefetch(events[i + kPrefetchComponentLists].b->object().components().data());
        }
        if (i + kPrefetchComponents < events.size()) {
          for (const Area* side : {events[i + kPrefetchComponents].a, events[i + kPrefetchComponents].b}) {
            const auto& list = side->object().components();
            for (std::size_t k = 0; k < list.size() && k < kPrefetchComponentsPerObject; ++k) __builtin_prefetch(list[k].get());
          }
        }
      }
      const TriggerEvent e = events[i];
      deliver(kind, e.a, e.b);
      deliver(kind, e.b, e.a);
    }
  }
  delivering_ = false;
  freed_while_delivering_.clear();
}

// --- Queries -----------------------------------------------------------------------------------

bool PhysicsWorld::Reportable(const Area& area, std::uint32_t layer_mask) const {
  const SceneObject& object = area.object();
  return area.in_physics_ && area.enabled && object.active_in_hierarchy() && (LayerBit(object.layer) & layer_mask) != 0 &&
         (queries_hit_triggers || !area.is_trigger);
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float max_distance, std::uint32_t layer_mask) {
  float length = direction.Length();
  if (!(length > 0) || !(max_distance > 0)) return std::nullopt;
  max_distance = std::min(max_distance, kUnboundedDistance);
  SyncIfStale();
  Vec2 end = origin + direction * (max_distance / length);
  std::optional<RayHit> best;
  float best_fraction = 2;
  auto consider = [&](Area* area, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    if (!Reportable(*area, layer_mask)) return -1.0f;
    // Of two hits at the same distance the older area wins, whatever order they are found in.
    if (best && fraction == best_fraction && best->area->id_ < area->id_) return fraction;
    best = RayHit{area, FromB2(point), FromB2(normal), fraction * max_distance};
    best_fraction = fraction;
    return fraction;
  };
  // Solids through Box2D's world, then triggers through the trigger broad-phase, up to the solid.
  auto visit = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    return consider(AreaOf(fixture), point, normal, fraction);
  };
  RayFn<decltype(visit)> callback(visit);
  world_->RayCast(&callback, ToB2(origin), ToB2(end));
  if (!queries_hit_triggers) return best;

  const b2BroadPhase& triggers = triggers_->broad_phase();
  auto visit_trigger = [&](const b2RayCastInput& input, int proxy) -> float {
    Area* area = static_cast<Area*>(triggers.GetUserData(proxy));
    if (!area->built_.sensor) return input.maxFraction;
    TriggerPairs::ShapeBuffer buffer;
    b2RayCastOutput output;
    if (!TriggerPairs::ShapeOf(*area, buffer).RayCast(&output, input, TriggerPairs::TransformOf(*area), 0))
      return input.maxFraction;
    float fraction = output.fraction;
    b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    float clip = consider(area, point, output.normal, fraction);
    return clip < 0 ? input.maxFraction : clip;
  };
  ProxyRayFn<decltype(visit_trigger)> trigger_callback(visit_trigger);
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(end);
  input.maxFraction = best ? best_fraction : 1.0f;
  triggers.RayCast(&trigger_callback, input);
  return best;
}

std::optional<RayHit> PhysicsWorld::Linecast(Vec2 from, Vec2 to, std::uint32_t layer_mask) {
  Vec2 d = to - from;
  return Raycast(from, d, d.Length(), layer_mask);
}

std::vector<Area*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layer_mask) {
  if (!(radius > 0)) return OverlapPoint(center, layer_mask);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(ToB2(center), 0);
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  return Overlapping(box, layer_mask, [&](const b2Shape& shape, const b2Transform& xf) {
    return b2TestOverlap(&circle, 0, &shape, 0, at, xf);
  });
}

std::vector<Area*> PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layer_mask) {
  b2Vec2 p = ToB2(point);
  b2AABB box;
  box.lowerBound = box.upperBound = p;
  return Overlapping(box, layer_mask, [&](const b2Shape& shape, const b2Transform& xf) { return shape.TestPoint(xf, p); });
}

std::vector<Area*> PhysicsWorld::Overlapping(const b2AABB& box, std::uint32_t layer_mask,
                                             const std::function<bool(const b2Shape&, const b2Transform&)>& touches) {
  SyncIfStale();
  std::vector<Area*> out;
  auto visit = [&](b2Fixture* fixture) {
    Area* area = AreaOf(fixture);
    if (Reportable(*area, layer_mask) && touches(*fixture->GetShape(), fixture->GetBody()->GetTransform()))
      out.push_back(area);
    return true;
  };
  QueryFn<decltype(visit)> query(visit);
  world_->QueryAABB(&query, box);
  if (queries_hit_triggers) {
    const b2BroadPhase& triggers = triggers_->broad_phase();
    auto visit_trigger = [&](int proxy) {
      Area* area = static_cast<Area*>(triggers.GetUserData(proxy));
      TriggerPairs::ShapeBuffer buffer;
      if (area->built_.sensor && Reportable(*area, layer_mask) &&
          touches(TriggerPairs::ShapeOf(*area, buffer), TriggerPairs::TransformOf(*area)))
        out.push_back(area);
      return true;
    };
    ProxyQueryFn<decltype(visit_trigger)> trigger_query(visit_trigger);
    triggers.Query(&trigger_query, box);
  }
  std::sort(out.begin(), out.end(), [](const Area* a, const Area* b) { return a->id_ < b->id_; });
  return out;
}

}  // namespace grapnel
