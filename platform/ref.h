// Ref<T>: a reference to a scene object or component that reads as empty once its target is gone.
#pragma once

#include <memory>
#include <type_traits>

namespace grapnel {

class Component;
class SceneObject;

/// The shared cell a live object or component points at; cleared when the target is destroyed.
struct Anchor {
  void* target = nullptr;
};

/// Holds a target weakly: `get()` is null after the target's scene object or component is destroyed,
/// so game code may keep references to things other code removes.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : anchor_(target ? AnchorOf(target) : nullptr) {}

  T* get() const {
    if (!anchor_ || !anchor_->target) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(anchor_->target));
    else
      return static_cast<T*>(static_cast<SceneObject*>(anchor_->target));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  static std::shared_ptr<Anchor> AnchorOf(U* target) { return target->anchor(); }
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace grapnel
