// MainMenu: the settings panel's operations (volumes, resolution, quality, frame rate, camera
// shake) and the settings put back and applied at menu start, with the first run's defaults.
#include "menu/main_menu.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "game/mixer_names.h"
#include "game/store_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

/// A slider at or below this many decibels means silence, stored as kSilence.
constexpr float kSilentFrom = -50;
constexpr float kSilence = -80;
constexpr int kMinFrameRate = 15;
constexpr int kMaxFrameRate = 90;
constexpr int kFirstRunFrameRate = 60;
constexpr int kFirstRunDone = 1;
/// The resolutions offered, by choice index.
struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kResolutions[] = {{1920, 1080}, {1280, 720}, {720, 480}};
constexpr bool kResolutionFullScreen = true;
constexpr int kLowestQuality = 0;
constexpr int kHighestQuality = 2;
// First-run quality by memory: up to kSmallMemoryGb gives 0, up to kMediumMemoryGb gives 1.
constexpr int kSmallMemoryGb = 1;
constexpr int kMediumMemoryGb = 3;
constexpr const char* kShakeOnText = "Enabled";
constexpr const char* kShakeOffText = "Disabled";
constexpr int kShakeOff = 1;
constexpr int kShakeOn = 0;

float AudibleOrSilent(float volume) { return volume <= kSilentFrom ? kSilence : volume; }

/// The whole number the text holds, with nothing else around it.
bool ParseWholeNumber(const std::string& text, int* out) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, *out);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

int MainMenu::QualityForMemory(int gigabytes) {
  if (gigabytes <= kSmallMemoryGb) return 0;
  if (gigabytes <= kMediumMemoryGb) return 1;
  return 2;
}

void MainMenu::SetVolume(float volume) {
  volume = AudibleOrSilent(volume);
  if (audioMix) audioMix->SetFloat(kVolumeParameter, volume);
  engine().store().SetFloat(kVolumeKey, volume);
}

void MainMenu::SetVolumeMusic(float volume) {
  volume = AudibleOrSilent(volume);
  if (MusicMix) MusicMix->SetFloat(kMusicParameter, volume);
  engine().store().SetFloat(kMusicVolumeKey, volume);
}

void MainMenu::PlaySound() {
  if (clickAudio && !clickAudio->IsPlaying() && Audio && Audio->object().active_in_hierarchy()) clickAudio->Play();
}

void MainMenu::SetRes(int Which) {
  if (Which < 0 || Which >= static_cast<int>(std::size(kResolutions))) return;
  const ScreenSize& size = kResolutions[Which];
  engine().app.SetResolution(size.width, size.height, kResolutionFullScreen);
  engine().store().SetInt(kResolutionHeightKey, size.height);
  engine().store().SetInt(kResolutionWidthKey, size.width);
}

void MainMenu::SetQuality(int Which) {
  engine().store().SetInt(kQualityKey, Which);
  // The renderer knows levels 0 to 2 only; the stored value is kept as chosen.
  engine().app.quality_level = std::clamp(Which, kLowestQuality, kHighestQuality);
}

void MainMenu::SetFrame(SceneObject* field_object) {
  // 1. The entry's own rewrite below calls back here when a binding follows its text.
  if (fixer) {
    fixer = false;
    return;
  }
  TextField* field = field_object ? field_object->GetComponent<TextField>() : nullptr;
  if (!field) return;

  // 2. Only a whole number counts.
  int rate = 0;
  if (!ParseWholeNumber(field->text, &rate)) return;

  // 3-4. Clamped, shown, stored and applied.
  rate = std::clamp(rate, kMinFrameRate, kMaxFrameRate);
  fixer = true;
  field->SetText(std::to_string(rate));
  FrameRateAmount = rate;
  engine().store().SetInt(kFrameRateKey, rate);
  engine().app.target_frame_rate = rate;

  // 5. Done rewriting.
  fixer = false;
}

void MainMenu::SetShake() {
  Store& store = engine().store();
  bool was_off = store.GetInt(kCameraShakeOffKey) != 0;
  if (ShakeTxt) ShakeTxt->text = was_off ? kShakeOnText : kShakeOffText;
  store.SetInt(kCameraShakeOffKey, was_off ? kShakeOn : kShakeOff);
}

void MainMenu::ShowShakeState() {
  if (ShakeTxt) ShakeTxt->text = engine().store().GetInt(kCameraShakeOffKey) != 0 ? kShakeOffText : kShakeOnText;
}

void MainMenu::ApplyStoredSettings() {
  Store& store = engine().store();
  Application& app = engine().app;

  // 1. The shake label was set at step 2 of the menu start.

  // 2. Volumes into the sliders and the mixers.
  float volume = store.GetFloat(kVolumeKey);
  float music = store.GetFloat(kMusicVolumeKey);
  if (Audio) Audio->SetValue(volume);
  if (Music) Music->SetValue(music);
  if (audioMix) audioMix->SetFloat(kVolumeParameter, volume);
  if (MusicMix) MusicMix->SetFloat(kMusicParameter, music);

  // 3. The stored frame rate.
  FrameRateAmount = store.GetInt(kFrameRateKey);

  if (store.GetInt(kFirstRunKey) != 0) {
    // 4. Later runs apply what was chosen.
    app.quality_level = std::clamp(store.GetInt(kQualityKey), kLowestQuality, kHighestQuality);
    // A rate outside the entry's range (never written by the entry) is not applied.
    if (FrameRateAmount >= kMinFrameRate && FrameRateAmount <= kMaxFrameRate) app.target_frame_rate = FrameRateAmount;
  } else {
    // 5. The first run: 60 frames a second and a quality level the device's memory affords.
    store.SetInt(kFirstRunKey, kFirstRunDone);
    app.target_frame_rate = kFirstRunFrameRate;
    FrameRateAmount = kFirstRunFrameRate;
    store.SetInt(kFrameRateKey, FrameRateAmount);
    int quality = QualityForMemory(app.system_memory_gb());
    app.quality_level = quality;
    store.SetInt(kQualityKey, quality);
  }

  // 6. The entry shows the rate.
  if (ShowFrameRate) {
    fixer = false;
    ShowFrameRate->SetText(std::to_string(FrameRateAmount));
  }
}

}  // namespace grapnel
