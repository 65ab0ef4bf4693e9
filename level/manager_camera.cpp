// Manager: the camera follow, the touch zoom, the zoom bands with their fading label, and the
// fixed zooms for puzzles and bosses.
#include "level/manager.h"

#include <iterator>

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

/// A zoom band: the camera sizes up to `max_size` (above the band before) and its label.
struct ZoomBand {
  float max_size;
  const char* label;
};
constexpr ZoomBand kZoomBands[] = {{3.5f, "+50%"}, {4.5f, "+25%"}, {5.5f, "Defualt"}, {6.5f, "-25%"}, {7.5f, "-50%"}};
constexpr int kBandCount = static_cast<int>(std::size(kZoomBands));
constexpr int kClosestBand = 0;
constexpr int kDefaultBand = 2;
constexpr int kWidestBand = kBandCount - 1;
constexpr float kZoomMin = kZoomBands[kClosestBand].max_size;
constexpr float kZoomDefault = kZoomBands[kDefaultBand].max_size;
constexpr float kZoomMax = kZoomBands[kWidestBand].max_size;
constexpr float kTouchZoomStep = 0.1f;  // per frame, not per second
constexpr int kZoomInTouches = 3;
constexpr int kZoomOutTouches = 4;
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
  // StepZoomBands calls this every frame, so only a change of band may restart the display;
  // otherwise the fade would begin anew each frame. The old run is stopped first because its last
  // step hides the holder: with a band change 3 s into a run, it would hide the new label after 1
  // s.
  if (band != savee) {
    StopSequence(kZoomLabelDisplay);
    StartSequence(kZoomLabelDisplay);
  }
  savee = band;
}

void Manager::StepTouchZoom() {
  if (!Zoomer) return;
  int touches = engine().input.touch_count();
  // No limit is applied here; StepZoomBands runs next in Update and brings the size back into
  // range.
  if (touches == kZoomInTouches) Zoomer->orthographic_size -= kTouchZoomStep;
  else if (touches == kZoomOutTouches) Zoomer->orthographic_size += kTouchZoomStep;
}

void Manager::StepZoomBands() {
  if (!Zoomer) return;
  float& size = Zoomer->orthographic_size;
  if (size <= kZoomMin) {
    // At exactly the minimum, the loop below matches no band, since band 1 needs a size above it.
    size = kZoomMin;
    SetZoomBand(kClosestBand, kZoomBands[kClosestBand].label);
  }
  for (int band = kClosestBand + 1; band < kBandCount; ++band)
    if (size > kZoomBands[band - 1].max_size && size <= kZoomBands[band].max_size)
      SetZoomBand(band, kZoomBands[band].label);
  if (size > kZoomMax) size = kZoomMax;  // the label follows next frame
}

void Manager::StepCameraFollow() {
  if (!follow || StopFollowing || !cam || !CamFollow) return;
  Vec3 target = CamFollow->transform.position();
  // CamStand is an offset in x and y but an absolute depth in z, so the target's own depth has no
  // effect.
  cam->transform.SetPosition({CamStand.x + target.x, CamStand.y + target.y, CamStand.z});
}

void Manager::zoomOut() {
  if (Camera* camera = ZoomCamera()) camera->orthographic_size = kZoomMax;
  SetZoomBand(kWidestBand, kZoomBands[kWidestBand].label);
}

void Manager::DefaultZoom() {
  Camera* camera = ZoomCamera();
  // With NoZoomer the size stays, and the next StepZoomBands picks the band from it.
  if (camera && !NoZoomer) camera->orthographic_size = kZoomDefault;
  SetZoomBand(kDefaultBand, kZoomBands[kDefaultBand].label);
}

void Manager::SetCamForPuzzle(bool On) {
  if (!On) return;
  if (Camera* camera = ZoomCamera()) camera->orthographic_size = kZoomDefault;
  SetZoomBand(kDefaultBand, kPuzzleZoomLabel);
}

Sequence Manager::FollowAfterEveryMove() {
  // Never finishes by itself; the follow flags are read again each frame, so changing them needs
  // no restart.
  for (;;) {
    StepCameraFollow();
    co_await NextFrame();
  }
}

Sequence Manager::enableZoomDisplayer() {
  Ref<SceneObject> holder = ZoomHolder;
  if (holder) holder->SetActive(true);
  if (holder)
    if (auto* fade = holder->GetComponent<Animator>()) fade->SetTrigger("FadeIn");
  co_await WaitSeconds(kZoomLabelFadeSeconds);
  // The holder is tested again after each wait because it may have been destroyed meanwhile.
  if (holder)
    if (auto* fade = holder->GetComponent<Animator>()) fade->SetTrigger("FadeOut");
  co_await WaitSeconds(kZoomLabelFadeSeconds);
  if (holder) holder->SetActive(false);
}

}  // namespace grapnel
