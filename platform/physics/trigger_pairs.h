// TriggerPairs: the touching pairs of areas of which one is a trigger, kept from step to step on
// Box2D's broad-phase so that the work of a step follows what moved, not how many areas there are.
#pragma once

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

class b2Body;

namespace grapnel {

class Area;
class PhysicsWorld;

enum class TriggerContact { Enter, Stay, Exit };

/// One trigger hook pair to deliver: `a` is the older area.
struct TriggerEvent {
  Area* a;
  Area* b;
};

/// Keeps a broad-phase proxy for every area in physics, and a list of candidate pairs
/// (fat boxes overlapping, one side a trigger, layers colliding, different bodies) sorted by the
/// areas' ids. Each candidate remembers whether its shapes touched at the last update; only
/// candidates with a side marked moved are tested again, so an area that never moves costs
/// nothing but the stays of its pairs.
class TriggerPairs {
 public:
  explicit TriggerPairs(const PhysicsWorld& world) : world_(world) {}
  TriggerPairs(const TriggerPairs&) = delete;
  TriggerPairs& operator=(const TriggerPairs&) = delete;

  /// The area's place, shape, fixture, body or filter changed since the last update (or it is
  /// new): its proxy follows and its pairs are tested again at the next update.
  void MarkMoved(Area& area);
  /// Like MarkMoved, and its pairs are looked for afresh, for a filter that may now admit more.
  void Refilter(Area& area);
  /// The area's fixture is gone: its proxy goes now, its pairs end at the next update.
  void DropProxy(Area& area);
  /// The area leaves for good: its pairs are removed at once. Returns the areas it touched, in
  /// pair order, so their exits can be sent.
  std::vector<Area*> Forget(Area& area);

  /// Puts the proxies of the areas marked moved where the areas are now.
  void Place();
  /// Places what moved and brings the pairs up to date; events() then holds the pairs that
  /// began, went on or ended touching in this update, each kind in pair order.
  void Update();
  /// The hooks of one kind found by the last update. Valid until the next update.
  const std::vector<TriggerEvent>& events(TriggerContact kind) const {
    return kind == TriggerContact::Exit ? exits_ : kind == TriggerContact::Enter ? enters_ : stays_;
  }

  /// Every area in physics has a proxy here whose user data is the Area; triggers are found only
  /// here (Box2D's world holds the solids alone).
  const b2BroadPhase& broad_phase() const { return broad_phase_; }

  /// Room for a shape built from an area's geometry.
  struct ShapeBuffer {
    b2PolygonShape box;
    b2CircleShape circle;
  };
  /// The area's shape in the frame of TransformOf: its fixture's, or one built in `buffer`.
  static const b2Shape& ShapeOf(const Area& area, ShapeBuffer& buffer);
  /// Where the area's frame is: its b2Body's transform, or its own for a trigger standing alone.
  static b2Transform TransformOf(const Area& area);

  /// Called by the broad-phase for each pair of proxies whose fat boxes overlap, one of them moved.
  void AddPair(void* user_a, void* user_b);

 private:
  struct Pair {
    std::uint64_t a_id = 0, b_id = 0;
    Area* a = nullptr;
    Area* b = nullptr;
    /// The areas' slots, to see whether either moved without reaching the areas themselves.
    std::uint32_t a_slot = 0, b_slot = 0;
    bool touching = false;
    /// Found in this update, so tested whatever moved.
    bool fresh = false;
    /// Cleared when an area of the pair is forgotten; the entry goes at the next update.
    bool alive = true;
    friend bool operator<(const Pair& l, const Pair& r) {
      return l.a_id != r.a_id ? l.a_id < r.a_id : l.b_id < r.b_id;
    }
  };

  /// What the pair tests read of an area, kept dense by slot so that a pass stays in cache.
  struct Slot {
    /// A box is aligned when its edges run along the world axes, whatever turns made it so.
    enum class Kind : std::uint8_t { Circle, AlignedBox, TurnedBox };
    Kind kind = Kind::Circle;
    bool sensor = false;
    int layer = 0;
    /// The broad-phase proxy, or -1.
    int proxy = -1;
    /// The world bounds of a box's corners (its skin not included); a circle's centre in `lower`.
    b2Vec2 lower{0, 0}, upper{0, 0};
    /// A circle's radius, or the skin Box2D gives a box.
    float radius = 0;
    /// The proxy's fat box as the broad-phase holds it, copied here so that a pair's test reads
    /// only this array and not the tree's nodes.
    b2AABB fat{{0, 0}, {0, 0}};
    /// The b2Body the shape rides on, null for a trigger standing alone.
    const b2Body* body = nullptr;
    Area* area = nullptr;
  };

  /// Whether the two areas may form a trigger pair at all.
  bool Admits(const Slot& a, const Slot& b) const;
  /// Whether the shapes touch now, from the places computed for the moved areas.
  static bool Touching(const Slot& a, const Slot& b);
  /// Moves or creates the area's proxy and records where its shape is in world space.
  void PlaceProxy(Area& area);
  /// Whether the candidate still holds after one of its areas moved, and then whether it touches.
  bool Retest(Pair& pair);
  void Unlink(Area& a, Area& b);

  const PhysicsWorld& world_;
  b2BroadPhase broad_phase_;
  /// Candidates, sorted by (a_id, b_id).
  std::vector<Pair> pairs_;
  /// Candidates found in this update, and the merge buffer they join `pairs_` through.
  std::vector<Pair> fresh_;
  std::vector<Pair> merged_;
  std::vector<Area*> moved_;
  /// Grows each update; an area whose slot holds the current value moved in it.
  std::uint64_t stamp_ = 0;
  /// The stamp of the last move of each area, by slot: a dense array, so that a pass over the
  /// pairs touches the areas themselves only for pairs that moved.
  std::vector<std::uint64_t> moved_stamps_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<TriggerEvent> exits_;
  std::vector<TriggerEvent> enters_;
  std::vector<TriggerEvent> stays_;
};

}  // namespace grapnel
