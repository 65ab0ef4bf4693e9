// PhysicsWorld: the scene's Box2D world, fixed steps, layer matrix, our own trigger contacts and
// the ray and overlap queries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/math.h"
#include "platform/physics/area.h"
#include "platform/physics/layers.h"
#include "platform/ref.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;
struct b2AABB;
struct b2Transform;

namespace grapnel {

class Body;
class Scene;
class TriggerPairs;

/// The closest area a ray met.
struct RayHit {
  Area* area = nullptr;
  Vec2 point;
  /// Surface normal at the point, facing the ray.
  Vec2 normal;
  float distance = 0;
};

/// Keeps a Box2D world in step with the scene. Areas and bodies register themselves on attach;
/// before every step the world syncs with them (creating, rebuilding or removing fixtures, and
/// pushing transforms game code changed), then steps, pulls moving bodies back into their
/// transforms and computes trigger contacts itself, for every pair of overlapping areas of which
/// one is a trigger, whatever the body types. Trigger pairs persist between steps: only areas
/// that moved are tested again. Overlap is Box2D's, in which boxes carry a skin of 0.01: boxes
/// nearer than that count as touching.
class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 0.02f;
  /// Box2D's solver passes per step: Box2D's own recommended counts.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  /// Steps beyond this in one frame are dropped, so a long frame cannot snowball.
  static constexpr int kMaxStepsPerFrame = 8;
  static constexpr float kDefaultGravityY = -9.81f;
  /// How far a ray with no given length reaches.
  static constexpr float kUnboundedDistance = 1.0e4f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Starts the step clock afresh, so a scene's physics steps fall on the same frames however the
  /// scene was reached (the loader calls it for every new scene).
  void ResetStepClock() { accumulator_ = 0; }
  /// Adds `scaled_dt` to the step accumulator and runs the fixed steps due (none at time scale 0).
  /// Trigger hooks run after each step; they may create and destroy objects.
  void Advance(float scaled_dt);
  /// Brings Box2D up to date with the scene now (new, changed and moved areas and bodies).
  void Sync();
  /// Fixed steps taken since the world was made.
  std::uint64_t steps_taken() const { return steps_taken_; }

  void SetGravity(Vec2 gravity);
  Vec2 gravity() const;

  /// Whether objects on the two layers touch: solid response and triggers alike. All do at first.
  /// Layers outside 0..31 are ignored. (Box2D's 16 filter bits cannot hold 32 layers, so its
  /// contact filter reads this matrix instead.)
  void SetLayersCollide(int layer_a, int layer_b, bool collide);
  bool LayersCollide(int layer_a, int layer_b) const;

  /// Whether queries report trigger areas.
  bool queries_hit_triggers = true;

  // Queries see Box2D as of the last sync (each frame's physics phase, or Sync()). When an area or
  // body was added or removed since, they sync first, so areas created this frame count; objects
  // moved since are seen only after Sync(). Areas of inactive objects and disabled areas are never
  // returned. A ray that starts inside a shape does not hit that shape.
  /// The closest area along the ray within `max_distance`; `direction` need not be unit length.
  std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float max_distance = kUnboundedDistance,
                                std::uint32_t layer_mask = kAllLayers);
  /// The closest area on the segment from `from` to `to`.
  std::optional<RayHit> Linecast(Vec2 from, Vec2 to, std::uint32_t layer_mask = kAllLayers);
  /// Every area overlapping the circle, in registration order.
  std::vector<Area*> OverlapCircle(Vec2 center, float radius, std::uint32_t layer_mask = kAllLayers);
  /// Every area containing the point, in registration order.
  std::vector<Area*> OverlapPoint(Vec2 point, std::uint32_t layer_mask = kAllLayers);

 private:
  friend class Area;
  friend class Body;

  class ContactFilter;

  /// Puts the area on the list of areas the next sync looks at.
  void MarkDirty(Area& area);
  /// Sets the nearest Body of the area, keeping the bodies' lists of the areas they own.
  void SetOwner(Area& area, Body* owner);
  /// Whether a plain field the world cannot hear being written differs from what it last saw.
  static bool FieldsChanged(const Area& area);
  void RegisterArea(Area& area);
  void UnregisterArea(Area& area);
  void RegisterBody(Body& body);
  void UnregisterBody(Body& body);

  void Step();
  void SyncBody(Body& body);
  void SyncArea(Area& area);
  void DropFixture(Area& area);
  void DropOwnBody(Area& area);
  void PullBodies();
  /// Marks every area built on the body as moved for the trigger pairs.
  void MarkAreasMoved(const Body& body);
  void DeliverTriggerEvents();
  void SyncIfStale();
  bool Reportable(const Area& area, std::uint32_t layer_mask) const;
  /// The reportable areas whose shape `touches` accepts among those whose box meets `box`, in
  /// registration order.
  std::vector<Area*> Overlapping(const b2AABB& box, std::uint32_t layer_mask,
                                 const std::function<bool(const b2Shape&, const b2Transform&)>& touches);
  /// Box2D's contact filter: the layer matrix for solid contacts.
  bool FixturesCollide(b2Fixture* a, b2Fixture* b) const;

  Scene& scene_;
  std::unique_ptr<ContactFilter> contact_filter_;
  std::unique_ptr<b2World> world_;
  std::uint32_t collide_[kLayerCount];
  /// Grows when the matrix changes, so every fixture is filtered again.
  std::uint64_t filter_generation_ = 1;
  /// Grows when a body comes or goes, so areas look for their body again.
  std::uint64_t bodies_generation_ = 1;
  std::uint64_t next_area_id_ = 1;
  /// In registration order, which is id order.
  std::vector<Area*> areas_;
  std::vector<Body*> bodies_;
  /// An area to sync, with its id beside it so that ordering reads no area.
  struct DirtyArea {
    std::uint64_t id;
    Area* area;
  };
  /// The areas to sync at the next sync, in no order, and those being synced (in id order).
  std::vector<DirtyArea> dirty_;
  std::vector<DirtyArea> syncing_;
  /// An area or body registered since the last sync.
  bool stale_ = true;
  double accumulator_ = 0;
  std::uint64_t steps_taken_ = 0;
  std::unique_ptr<TriggerPairs> triggers_;
  /// While the hooks of a step are delivered, the areas freed meanwhile (their hooks are skipped;
  /// an address is only reused by an area that no pending hook names).
  bool delivering_ = false;
  std::unordered_set<const Area*> freed_while_delivering_;
};

}  // namespace grapnel
