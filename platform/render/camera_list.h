// CameraList: every camera attached in an engine, so the views are found without a scan of the
// scene. Cameras add and remove themselves; readers filter by scene, activity and enabled state.
#pragma once

#include <vector>

namespace grapnel {

class Camera;

class CameraList {
 public:
  /// Cameras in the order they were attached; may include inactive, disabled or template ones.
  const std::vector<Camera*>& all() const { return cameras_; }

  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera);

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace grapnel
