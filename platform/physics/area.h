// Area: a collision shape on a scene object (box or circle), solid or a trigger, that belongs to
// the nearest Body up its hierarchy.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"

class b2Body;
class b2Fixture;

namespace grapnel {

class Body;
class PhysicsWorld;

/// What an area class asks for, in its object's local space before scaling.
struct AreaShape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  /// Full width and height of a box.
  Vec2 size{1, 1};
  /// Radius of a circle.
  float radius = 0.5f;
  friend bool operator==(const AreaShape&, const AreaShape&) = default;
};

/// The base of BoxArea and CircleArea. An area takes part in physics while it is enabled and its
/// object is active in the hierarchy; the world picks up every change at its next sync. The world
/// syncs only areas it was told about (registered, moved, activity changed, body added or gone)
/// and those whose plain fields (enabled, shape, offset, trigger, layer) differ from what it saw. Its shape
/// is scaled by the object's lossy scale (absolute values). It moves with the Body on its own
/// object or on the nearest ancestor; with no Body up the hierarchy it stands alone, as a static
/// shape that follows its object's transform.
class Area : public Component {
 public:
  static constexpr const char* kClassName = "Area";
  ~Area() override;

  /// A trigger reports enter, stay and exit, and nothing bumps into it.
  bool is_trigger = false;
  /// Centre of the shape in the object's local space.
  Vec2 offset;

  /// The shape as the derived class defines it.
  virtual AreaShape shape() const = 0;

  /// The Body this area moves with as of the last physics sync, or null when it stands alone.
  Body* body() const { return owner_; }
  /// The object of that Body (it hears this area's trigger hooks too), or the area's own object.
  SceneObject& body_object() const;
  /// Registration order in the world; trigger hooks are delivered in this order.
  std::uint64_t id() const { return id_; }

  void SetTrigger(bool trigger) {
    is_trigger = trigger;
    NoteChange();
  }
  /// Has the world sync this area again at its next sync; its object calls it when its place or
  /// activity changes (or an ancestor's does).
  void NoteChange();

  void Attached() override;

 protected:
  /// Describes the fields every area has; derived classes call it from their Describe.
  template <class T>
  static void DescribeArea(ClassBuilder<T>& d) {
    d.Field("isTrigger", static_cast<bool T::*>(&Area::is_trigger))
        .Field("offset", static_cast<Vec2 T::*>(&Area::offset));
    d.Operation("SetTrigger", static_cast<void (T::*)(bool)>(&Area::SetTrigger));
  }
  /// Leaves the world, ending this area's trigger contacts at once. Derived destructors call it
  /// first, so the exit hooks it runs still see a whole area.
  void Detach();

 private:
  friend class PhysicsWorld;
  friend class TriggerPairs;

  /// The shape and its place in the frame of its b2Body (of its own object for a trigger that
  /// stands alone), kept to rebuild only on a change.
  struct Geometry {
    AreaShape::Kind kind = AreaShape::Kind::Box;
    /// Half width and height of a box; a circle's radius in x.
    Vec2 extent;
    /// Centre and angle (radians) in that frame, with the angle's sine and cosine.
    Vec2 center;
    float angle = 0;
    float angle_sin = 0, angle_cos = 1;
    bool sensor = false;
  };

  PhysicsWorld* world_ = nullptr;
  std::uint64_t id_ = 0;
  Body* owner_ = nullptr;
  /// The static b2Body of a solid area that stands alone.
  b2Body* own_body_ = nullptr;
  /// A solid area's fixture. A trigger has none: Box2D has nothing to do with it, and only the
  /// trigger pairs' broad-phase holds it.
  b2Fixture* fixture_ = nullptr;
  /// The b2Body the shape rides on; null for a trigger standing alone.
  b2Body* fixture_body_ = nullptr;
  /// The Body whose list of areas holds this one.
  Body* carrier_ = nullptr;
  /// Whether the shape takes part in physics (a fixture, or a trigger built).
  bool in_physics_ = false;
  /// Where a trigger standing alone is: its object's position and the sine and cosine of its turn.
  Vec2 own_position_;
  float own_sin_ = 0, own_cos_ = 1;
  Geometry built_;
  /// The layer the fixture was filtered with, and the world's matrix generation then.
  int built_layer_ = 0;
  std::uint64_t built_filter_generation_ = 0;
  // The inputs seen at the last sync; the geometry is computed again only when one changes.
  std::uint64_t seen_version_ = 0;
  const SceneObject* seen_parent_ = nullptr;
  std::uint64_t seen_bodies_generation_ = 0;
  /// The hierarchy as of the last look for the Body up the chain: no change, no new look.
  std::uint64_t seen_hierarchy_epoch_ = 0;
  AreaShape seen_shape_;
  Vec2 seen_offset_;
  bool seen_trigger_ = false;
  bool seen_valid_ = false;
  /// What the last sync saw whatever the outcome: a change of these alone makes the area dirty.
  bool seen_enabled_ = false;
  int seen_layer_ = 0;
  /// In the world's list of areas to sync, at this place.
  static constexpr std::uint32_t kNotDirty = 0xFFFFFFFFu;
  std::uint32_t dirty_slot_ = kNotDirty;

  static constexpr std::uint32_t kNotMoved = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  /// The area's slot in the trigger pairs' arrays, its place in their list of moved areas, and
  /// the areas of its candidate pairs.
  std::uint32_t slot_ = kNoSlot;
  std::uint32_t moved_slot_ = kNotMoved;
  /// Moved since its proxy was last placed.
  bool needs_place_ = false;
  std::vector<Area*> partners_;
};

/// A box area: "size" is the full width and height before scaling.
class BoxArea : public Area {
  GRAPNEL_COMPONENT(BoxArea)
 public:
  ~BoxArea() override;
  Vec2 size{1, 1};
  AreaShape shape() const override;
};

/// A circle area; the larger of the object's two scale factors scales the radius.
class CircleArea : public Area {
  GRAPNEL_COMPONENT(CircleArea)
 public:
  ~CircleArea() override;
  float radius = 0.5f;
  AreaShape shape() const override;
};

}  // namespace grapnel
