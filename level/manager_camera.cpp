// Manager: the camera follow, the touch zoom, the zoom bands with their fading label, and the
// fixed zooms for puzzles and bosses.
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

constexpr float kZoomMin = 3.5f;          // band 0, "+50%"
constexpr float kZoomBand1Max = 4.5f;     // band 1, "+25%"
constexpr float kZoomDefault = 5.5f;      // band 2, "Defualt"
constexpr float kZoomBand3Max = 6.5f;     // band 3, "-25%"
constexpr float kZoomMax = 7.5f;          // band 4, "-50%"
constexpr float kTouchZoomStep = 0.1f;    // per frame, not per second
constexpr int kZoomInTouches = 3;
constexpr int kZoomOutTouches = 4;
constexpr int kWidestBand = 4;
constexpr int kDefaultBand = 2;
constexpr const char* kPuzzleZoomLabel = "100%";
constexpr double kZoomLabelFadeSeconds = 2;
constexpr const char* kZoomLabelDisplay = "enableZoomDisplayer";

}  // namespace

Camera* Manager::ZoomCamera() {
  if (!Zoomer) Zoomer = Camera::Main(scene());
  return Zoomer.get();
}

void Manager::SetZoomBand(int band, const char* label) {
  if (ZoomDisplay) ZoomDisplay->text = label;
  if (band != savee) {
    StopSequence(kZoomLabelDisplay);
    StartSequence(kZoomLabelDisplay);
  }
  savee = band;
}

void Manager::StepTouchZoom() {
  if (!Zoomer) return;
  int touches = engine().input.touch_count();
  if (touches == kZoomInTouches) Zoomer->orthographic_size -= kTouchZoomStep;
  else if (touches == kZoomOutTouches) Zoomer->orthographic_size += kTouchZoomStep;
}

void Manager::StepZoomBands() {
  if (!Zoomer) return;
  float& size = Zoomer->orthographic_size;
  if (size <= kZoomMin) {
    size = kZoomMin;
    SetZoomBand(0, "+50%");
  }
  if (size > kZoomMin && size <= kZoomBand1Max) SetZoomBand(1, "+25%");
  if (size > kZoomBand1Max && size <= kZoomDefault) SetZoomBand(2, "Defualt");
  if (size > kZoomDefault && size <= kZoomBand3Max) SetZoomBand(3, "-25%");
  if (size > kZoomBand3Max && size <= kZoomMax) SetZoomBand(4, "-50%");
  if (size > kZoomMax) size = kZoomMax;  // the label follows next frame
}

void Manager::StepCameraFollow() {
  if (!follow || StopFollowing || !cam || !CamFollow) return;
  Vec3 target = CamFollow->transform.position();
  cam->transform.SetPosition({CamStand.x + target.x, CamStand.y + target.y, CamStand.z});
}

void Manager::zoomOut() {
  if (Camera* camera = ZoomCamera()) camera->orthographic_size = kZoomMax;
  SetZoomBand(kWidestBand, "-50%");
}

void Manager::SetCamForPuzzle(bool On) {
  if (!On) return;
  if (Camera* camera = ZoomCamera()) camera->orthographic_size = kZoomDefault;
  SetZoomBand(kDefaultBand, kPuzzleZoomLabel);
}

Sequence Manager::enableZoomDisplayer() {
  Ref<SceneObject> holder = ZoomHolder;
  if (holder) holder->SetActive(true);
  if (holder)
    if (auto* fade = holder->GetComponent<Animator>()) fade->SetTrigger("FadeIn");
  co_await WaitSeconds(kZoomLabelFadeSeconds);
  if (holder)
    if (auto* fade = holder->GetComponent<Animator>()) fade->SetTrigger("FadeOut");
  co_await WaitSeconds(kZoomLabelFadeSeconds);
  if (holder) holder->SetActive(false);
}

}  // namespace grapnel
