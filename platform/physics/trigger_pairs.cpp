// TriggerPairs: proxies on a b2BroadPhase, candidate pairs kept sorted between steps, and the
// touch test of each shape pair.
#include "platform/physics/trigger_pairs.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>

#include "platform/physics/area.h"
#include "platform/physics/physics_world.h"

namespace grapnel {
namespace {

/// b2TestOverlap counts shapes as touching when their distance (skins included) is below this.
constexpr float kTouchTolerance = 10.0f * b2_epsilon;

/// Whether a gap of (dx, dy) between two shapes is within the sum of their radii.
bool WithinReach(float dx, float dy, float radii) {
  // Squares are compared, so no root is taken. Two boxes with a skin of 0.01 have radii of 0.02: a
  // gap of 0.015 touches, since 0.000225 is below 0.0004, and a gap of 0.03 does not.
  float reach = radii + kTouchTolerance;
  return dx * dx + dy * dy < reach * reach;
}

/// The gap along one axis between the spans [lo_a, hi_a] and [lo_b, hi_b], 0 when they overlap.
float Gap(float lo_a, float hi_a, float lo_b, float hi_b) { return std::max(0.0f, std::max(lo_b - hi_a, lo_a - hi_b)); }

// Fills the hole with the last element, so removal moves one pointer but does not keep the list's
// order. An absent area changes nothing.
void RemoveOne(std::vector<Area*>& list, const Area* area) {
  auto it = std::find(list.begin(), list.end(), area);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

// Gives the area a slot if it has none and lists it once in moved_: moved_slot_ is its index
// there, so a repeated call adds no second entry. needs_place_ is set before that early return,
// because an area can still be listed after Place has cleared the flag.
void TriggerPairs::MarkMoved(Area& area) {
  area.needs_place_ = true;
  if (area.slot_ == Area::kNoSlot) {
    if (free_slots_.empty()) {
      area.slot_ = static_cast<std::uint32_t>(moved_stamps_.size());
      moved_stamps_.push_back(0);
      slots_.emplace_back();
    } else {
      area.slot_ = free_slots_.back();
      free_slots_.pop_back();
      slots_[area.slot_] = Slot();
    }
    slots_[area.slot_].area = &area;
  }
  if (area.moved_slot_ != Area::kNotMoved) return;
  area.moved_slot_ = static_cast<std::uint32_t>(moved_.size());
  moved_.push_back(&area);
}

// For a change in what the area may touch rather than where it is. Marking it moved retests the
// pairs it has; touching the proxy makes the broad phase report its neighbours again, which brings
// back pairs that Admits refused earlier.
void TriggerPairs::Refilter(Area& area) {
  MarkMoved(area);
  int proxy = slots_[area.slot_].proxy;
  if (proxy >= 0) broad_phase_.TouchProxy(proxy);
}

// Removes the proxy but keeps the slot and the pairs. The next Update then finds the proxy
// negative in Retest, which ends those pairs and records an exit for the touching ones.
void TriggerPairs::DropProxy(Area& area) {
  MarkMoved(area);
  int& proxy = slots_[area.slot_].proxy;
  if (proxy >= 0) broad_phase_.DestroyProxy(proxy);
  proxy = -1;
}

// Cuts the area out of all shared state at once and returns the areas it was touching, because its
// pairs will not appear in exits_. The pairs are only marked dead here; the next Update squeezes
// them out of pairs_.
std::vector<Area*> TriggerPairs::Forget(Area& area) {
  std::vector<Area*> touched;
  for (Area* other : area.partners_) {
    Pair key;
    key.a_id = std::min(area.id_, other->id_);
    key.b_id = std::max(area.id_, other->id_);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key);
    if (it != pairs_.end() && it->alive && it->a_id == key.a_id && it->b_id == key.b_id) {
      if (it->touching) touched.push_back(other);
      it->alive = false;
      it->touching = false;
    }
    RemoveOne(other->partners_, &area);
  }
  area.partners_.clear();
  // Pairs are ordered by the other area's id whichever side this one is on.
  std::sort(touched.begin(), touched.end(), [](const Area* l, const Area* r) { return l->id_ < r->id_; });

  if (area.moved_slot_ != Area::kNotMoved) {
    Area* last = moved_.back();
    moved_[area.moved_slot_] = last;
    // When the area is itself the last entry this writes its own index back, so the reset to
    // kNotMoved has to come after it.
    last->moved_slot_ = area.moved_slot_;
    moved_.pop_back();
    area.moved_slot_ = Area::kNotMoved;
  }
  if (area.slot_ != Area::kNoSlot) {
    Slot& slot = slots_[area.slot_];
    if (slot.proxy >= 0) broad_phase_.DestroyProxy(slot.proxy);
    slot = Slot();
    free_slots_.push_back(area.slot_);
    area.slot_ = Area::kNoSlot;
  }
  return touched;
}

bool TriggerPairs::Admits(const Slot& a, const Slot& b) const {
  // Areas of one body never touch each other; triggers standing alone have no body in common.
  return (a.sensor || b.sensor) && (!a.body || a.body != b.body) && world_.LayersCollide(a.layer, b.layer);
}

// Without a fixture the shape is built in the buffer and the result refers into it, so the buffer
// must outlive the returned reference.
const b2Shape& TriggerPairs::ShapeOf(const Area& area, ShapeBuffer& buffer) {
  if (area.fixture_) return *area.fixture_->GetShape();
  const Area::Geometry& g = area.built_;
  if (g.kind == AreaShape::Kind::Circle) {
    buffer.circle.m_radius = g.extent.x;
    buffer.circle.m_p.Set(g.center.x, g.center.y);
    return buffer.circle;
  }
  buffer.box.SetAsBox(g.extent.x, g.extent.y, b2Vec2(g.center.x, g.center.y), g.angle);
  return buffer.box;
}

b2Transform TriggerPairs::TransformOf(const Area& area) {
  if (area.fixture_body_) return area.fixture_body_->GetTransform();
  b2Transform xf;
  xf.p.Set(area.own_position_.x, area.own_position_.y);
  xf.q.s = area.own_sin_;
  xf.q.c = area.own_cos_;
  return xf;
}

void TriggerPairs::PlaceProxy(Area& area) {
  const b2Transform xf = TransformOf(area);
  const Area::Geometry& g = area.built_;
  Slot& placed = slots_[area.slot_];
  placed.sensor = g.sensor;
  placed.layer = area.built_layer_;
  placed.body = area.fixture_body_;
  // Read before the slot is overwritten below, as the old centre gives MoveProxy its displacement.
  // A circle keeps its centre in lower and leaves upper unused, hence the two cases.
  b2Vec2 old_center = placed.kind == Slot::Kind::Circle ? placed.lower : 0.5f * (placed.lower + placed.upper);
  b2Vec2 local_center(g.center.x, g.center.y);
  b2AABB box;
  b2Vec2 new_center;
  if (g.kind == AreaShape::Kind::Circle) {
    b2Vec2 c = b2Mul(xf, local_center);
    b2Vec2 r(g.extent.x, g.extent.x);
    placed.kind = Slot::Kind::Circle;
    placed.lower = c;
    placed.radius = g.extent.x;
    box.lowerBound = c - r;
    box.upperBound = c + r;
    new_center = c;
  } else {
    // The corners as Box2D's SetAsBox lays them out, then in world space.
    b2Transform local;
    local.p = local_center;
    local.q.s = g.angle_sin;
    local.q.c = g.angle_cos;
    const b2Vec2 corners[4] = {{-g.extent.x, -g.extent.y}, {g.extent.x, -g.extent.y}, {g.extent.x, g.extent.y}, {-g.extent.x, g.extent.y}};
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i) v[i] = b2Mul(xf, b2Mul(local, corners[i]));
    b2Vec2 lower = v[0], upper = v[0];
    for (int i = 1; i < 4; ++i) {
      lower = b2Min(lower, v[i]);
      upper = b2Max(upper, v[i]);
    }
    // Each edge runs along x or along y exactly: the box is its corners' bounds.
    bool aligned = true;
    // The comparison is exact. A box turned by nearly a quarter, whose corners differ in the last
    // bit, counts as turned and takes the general Box2D test.
    for (int i = 0; aligned && i < 4; ++i) aligned = v[i].x == v[(i + 1) % 4].x || v[i].y == v[(i + 1) % 4].y;
    b2Vec2 r(b2_polygonRadius, b2_polygonRadius);
    placed.kind = aligned ? Slot::Kind::AlignedBox : Slot::Kind::TurnedBox;
    // The bounds are stored without the skin, which is carried in radius. With corners at -1 and 1
    // the slot holds -1 to 1, while the broad phase gets -1.01 to 1.01.
    placed.lower = lower;
    placed.upper = upper;
    placed.radius = b2_polygonRadius;
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    new_center = 0.5f * (lower + upper);
  }
  if (placed.proxy < 0)
    placed.proxy = broad_phase_.CreateProxy(box, &area);
  else
    broad_phase_.MoveProxy(placed.proxy, box, new_center - old_center);
  placed.fat = broad_phase_.GetFatAABB(placed.proxy);
}

// Circles and aligned boxes are settled by arithmetic, a circle's centre counting as a span of no
// length. A box ending at x = 1 and a circle of radius 0.5 centred at x = 1.505, level with it,
// have a gap of 0.505 against a reach of 0.51, so they touch.
bool TriggerPairs::Touching(const Slot& p, const Slot& q) {
  using Kind = Slot::Kind;
  float radii = p.radius + q.radius;
  if (p.kind == Kind::Circle && q.kind == Kind::Circle) return WithinReach(q.lower.x - p.lower.x, q.lower.y - p.lower.y, radii);
  if (p.kind == Kind::AlignedBox && q.kind == Kind::AlignedBox)
    return WithinReach(Gap(p.lower.x, p.upper.x, q.lower.x, q.upper.x), Gap(p.lower.y, p.upper.y, q.lower.y, q.upper.y), radii);
  if (p.kind == Kind::AlignedBox && q.kind == Kind::Circle)
    return WithinReach(Gap(p.lower.x, p.upper.x, q.lower.x, q.lower.x), Gap(p.lower.y, p.upper.y, q.lower.y, q.lower.y), radii);
  if (p.kind == Kind::Circle && q.kind == Kind::AlignedBox)
    return WithinReach(Gap(p.lower.x, p.lower.x, q.lower.x, q.upper.x), Gap(p.lower.y, p.lower.y, q.lower.y, q.upper.y), radii);
  // Two buffers, since one shared buffer would let the second shape overwrite the first.
  ShapeBuffer buffer_a, buffer_b;
  return b2TestOverlap(&ShapeOf(*p.area, buffer_a), 0, &ShapeOf(*q.area, buffer_b), 0, TransformOf(*p.area),
                       TransformOf(*q.area));
}

// The result says whether the pair stays a candidate, not whether it touches. A pair apart but
// with overlapping fat boxes must stay: the broad phase does not report it again while the proxies
// move inside their fat boxes, so a later touch would be missed.
bool TriggerPairs::Retest(Pair& pair) {
  const Slot& a = slots_[pair.a_slot];
  const Slot& b = slots_[pair.b_slot];
  pair.fresh = false;
  if (a.proxy < 0 || b.proxy < 0 || !b2TestOverlap(a.fat, b.fat) || !Admits(a, b)) {
    pair.touching = false;
    return false;
  }
  pair.touching = Touching(a, b);
  return true;
}

void TriggerPairs::Unlink(Area& a, Area& b) {
  RemoveOne(a.partners_, &b);
  RemoveOne(b.partners_, &a);
}

// Called back by UpdatePairs with the areas given to CreateProxy. A pair can be reported again
// whenever a proxy is buffered anew, so the partner lists are searched first.
void TriggerPairs::AddPair(void* user_a, void* user_b) {
  Area* a = static_cast<Area*>(user_a);
  Area* b = static_cast<Area*>(user_b);
  if (!Admits(slots_[a->slot_], slots_[b->slot_])) return;
  // The lower id goes first, so areas 7 and 3 give the key (3, 7) whichever way they are reported,
  // and Forget can find it.
  if (a->id_ > b->id_) std::swap(a, b);
  // Already a candidate: look through the shorter of the two lists.
  const bool a_shorter = a->partners_.size() <= b->partners_.size();
  const std::vector<Area*>& list = a_shorter ? a->partners_ : b->partners_;
  if (std::find(list.begin(), list.end(), a_shorter ? b : a) != list.end()) return;
  a->partners_.push_back(b);
  b->partners_.push_back(a);
  Pair pair;
  pair.a_id = a->id_;
  pair.b_id = b->id_;
  pair.a = a;
  pair.b = b;
  pair.a_slot = a->slot_;
  pair.b_slot = b->slot_;
  pair.fresh = true;
  fresh_.push_back(pair);
}

// Leaves moved_ intact, because Update still has to stamp those areas.
void TriggerPairs::Place() {
  for (Area* area : moved_) {
    if (!area->needs_place_) continue;
    area->needs_place_ = false;
    if (area->in_physics_) PlaceProxy(*area);
  }
}

void TriggerPairs::Update() {
  Place();
  // Raising the stamp outdates the marks of earlier updates without clearing them.
  ++stamp_;
  for (Area* area : moved_) {
    area->moved_slot_ = Area::kNotMoved;
    moved_stamps_[area->slot_] = stamp_;
  }
  moved_.clear();

  // New candidates join the sorted list by one merge; nothing is sorted when no pair is new.
  fresh_.clear();
  // Runs after Place, so that AddPair sees current layers, bodies and sensor flags in the slots.
  broad_phase_.UpdatePairs(this);
  if (!fresh_.empty()) {
    std::sort(fresh_.begin(), fresh_.end());
    merged_.clear();
    merged_.reserve(pairs_.size() + fresh_.size());
    std::merge(pairs_.begin(), pairs_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_));
    pairs_.swap(merged_);
    fresh_.clear();
  }

  // One pass in pair order: test what moved, collect the hooks, drop ended candidates.
  exits_.clear();
  enters_.clear();
  stays_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    Pair& pair = pairs_[i];
    // Skipped before its area pointers are used, as a forgotten area may no longer exist.
    if (!pair.alive) continue;
    if (pair.fresh || moved_stamps_[pair.a_slot] == stamp_ || moved_stamps_[pair.b_slot] == stamp_) {
      bool was = pair.touching;
      bool holds = Retest(pair);
      if (was && !pair.touching)
        exits_.push_back({pair.a, pair.b});
      else if (!was && pair.touching)
        enters_.push_back({pair.a, pair.b});
      else if (pair.touching)
        stays_.push_back({pair.a, pair.b});
      // Unlinking both sides lets AddPair accept the pair if the broad phase reports it again.
      if (!holds) {
        Unlink(*pair.a, *pair.b);
        continue;
      }
    } else if (pair.touching) {
      stays_.push_back({pair.a, pair.b});
    }
    // Survivors slide down in order, so pairs_ stays sorted for the next merge and for the search
    // in Forget. If the second of four pairs ends, the third and fourth move to indices 1 and 2
    // and kept finishes at 3.
    if (kept != i) pairs_[kept] = pair;
    ++kept;
  }
  pairs_.resize(kept);
}

}  // namespace grapnel
