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

Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// Whether a gap of (dx, dy) between two shapes is within the sum of their radii.
bool WithinReach(float dx, float dy, float radii) {
  float reach = radii + kTouchTolerance;
  return dx * dx + dy * dy < reach * reach;
}

/// The gap along one axis between the spans [lo_a, hi_a] and [lo_b, hi_b], 0 when they overlap.
float Gap(float lo_a, float hi_a, float lo_b, float hi_b) { return std::max(0.0f, std::max(lo_b - hi_a, lo_a - hi_b)); }

void RemoveOne(std::vector<Area*>& list, const Area* area) {
  auto it = std::find(list.begin(), list.end(), area);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

void TriggerPairs::MarkMoved(Area& area) {
  area.needs_place_ = true;
  if (area.moved_slot_ != Area::kNotMoved) return;
  area.moved_slot_ = static_cast<std::uint32_t>(moved_.size());
  moved_.push_back(&area);
}

void TriggerPairs::Refilter(Area& area) {
  MarkMoved(area);
  if (area.proxy_ >= 0) broad_phase_.TouchProxy(area.proxy_);
}

void TriggerPairs::DropProxy(Area& area) {
  if (area.proxy_ >= 0) broad_phase_.DestroyProxy(area.proxy_);
  area.proxy_ = -1;
  MarkMoved(area);
}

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
    last->moved_slot_ = area.moved_slot_;
    moved_.pop_back();
    area.moved_slot_ = Area::kNotMoved;
  }
  if (area.proxy_ >= 0) broad_phase_.DestroyProxy(area.proxy_);
  area.proxy_ = -1;
  return touched;
}

bool TriggerPairs::Admits(const Area& a, const Area& b) const {
  // Areas of one body never touch each other; triggers standing alone have no body in common.
  return (a.built_.sensor || b.built_.sensor) && (!a.fixture_body_ || a.fixture_body_ != b.fixture_body_) &&
         world_.LayersCollide(a.built_layer_, b.built_layer_);
}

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
  Area::Placed& placed = area.placed_;
  b2Vec2 old_center = placed.kind == Area::Placed::Kind::Circle
                          ? b2Vec2(placed.center.x, placed.center.y)
                          : 0.5f * b2Vec2(placed.lower.x + placed.upper.x, placed.lower.y + placed.upper.y);
  b2Vec2 local_center(g.center.x, g.center.y);
  b2AABB box;
  b2Vec2 new_center;
  if (g.kind == AreaShape::Kind::Circle) {
    b2Vec2 c = b2Mul(xf, local_center);
    b2Vec2 r(g.extent.x, g.extent.x);
    placed.kind = Area::Placed::Kind::Circle;
    placed.center = FromB2(c);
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
    for (int i = 0; aligned && i < 4; ++i) aligned = v[i].x == v[(i + 1) % 4].x || v[i].y == v[(i + 1) % 4].y;
    b2Vec2 r(b2_polygonRadius, b2_polygonRadius);
    placed.kind = aligned ? Area::Placed::Kind::AlignedBox : Area::Placed::Kind::TurnedBox;
    placed.lower = FromB2(lower);
    placed.upper = FromB2(upper);
    placed.radius = b2_polygonRadius;
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    new_center = 0.5f * (lower + upper);
  }
  if (area.proxy_ < 0)
    area.proxy_ = broad_phase_.CreateProxy(box, &area);
  else
    broad_phase_.MoveProxy(area.proxy_, box, new_center - old_center);
}

bool TriggerPairs::Touching(const Area& a, const Area& b) {
  using Kind = Area::Placed::Kind;
  const Area::Placed& p = a.placed_;
  const Area::Placed& q = b.placed_;
  float radii = p.radius + q.radius;
  if (p.kind == Kind::Circle && q.kind == Kind::Circle) return WithinReach(q.center.x - p.center.x, q.center.y - p.center.y, radii);
  if (p.kind == Kind::AlignedBox && q.kind == Kind::AlignedBox)
    return WithinReach(Gap(p.lower.x, p.upper.x, q.lower.x, q.upper.x), Gap(p.lower.y, p.upper.y, q.lower.y, q.upper.y), radii);
  if (p.kind == Kind::AlignedBox && q.kind == Kind::Circle)
    return WithinReach(Gap(p.lower.x, p.upper.x, q.center.x, q.center.x), Gap(p.lower.y, p.upper.y, q.center.y, q.center.y), radii);
  if (p.kind == Kind::Circle && q.kind == Kind::AlignedBox)
    return WithinReach(Gap(p.center.x, p.center.x, q.lower.x, q.upper.x), Gap(p.center.y, p.center.y, q.lower.y, q.upper.y), radii);
  ShapeBuffer buffer_a, buffer_b;
  return b2TestOverlap(&ShapeOf(a, buffer_a), 0, &ShapeOf(b, buffer_b), 0, TransformOf(a), TransformOf(b));
}

bool TriggerPairs::Retest(Pair& pair) {
  Area& a = *pair.a;
  Area& b = *pair.b;
  pair.fresh = false;
  if (a.proxy_ < 0 || b.proxy_ < 0 || !broad_phase_.TestOverlap(a.proxy_, b.proxy_) || !Admits(a, b)) {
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

void TriggerPairs::AddPair(void* user_a, void* user_b) {
  Area* a = static_cast<Area*>(user_a);
  Area* b = static_cast<Area*>(user_b);
  if (!Admits(*a, *b)) return;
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
  pair.fresh = true;
  fresh_.push_back(pair);
}

void TriggerPairs::Place() {
  for (Area* area : moved_) {
    if (!area->needs_place_) continue;
    area->needs_place_ = false;
    if (area->in_physics_) PlaceProxy(*area);
  }
}

void TriggerPairs::Update(std::vector<TriggerEvent>& events) {
  Place();
  ++stamp_;
  for (Area* area : moved_) {
    area->moved_slot_ = Area::kNotMoved;
    area->moved_stamp_ = stamp_;
  }
  moved_.clear();

  // New candidates join the sorted list by one merge; nothing is sorted when no pair is new.
  fresh_.clear();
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
  enters_.clear();
  stays_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    Pair pair = pairs_[i];
    if (!pair.alive) continue;
    bool was = pair.touching;
    bool holds = true;
    if (pair.fresh || pair.a->moved_stamp_ == stamp_ || pair.b->moved_stamp_ == stamp_) holds = Retest(pair);
    if (was && !pair.touching)
      events.push_back({TriggerContact::Exit, pair.a, pair.b});
    else if (!was && pair.touching)
      enters_.push_back({TriggerContact::Enter, pair.a, pair.b});
    else if (pair.touching)
      stays_.push_back({TriggerContact::Stay, pair.a, pair.b});
    if (!holds) {
      Unlink(*pair.a, *pair.b);
      continue;
    }
    pairs_[kept++] = pair;
  }
  pairs_.resize(kept);
  events.insert(events.end(), enters_.begin(), enters_.end());
  events.insert(events.end(), stays_.begin(), stays_.end());
}

}  // namespace grapnel
