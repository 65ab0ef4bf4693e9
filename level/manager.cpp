// Manager: its fields and operations, creation, level start and the per-frame work in its order.
#include "level/manager.h"

#include "enemies/enemy.h"
#include "menu/store_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/by_name.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

constexpr float kSurvivalSeconds = 60;
constexpr float kInfoScreenDelay = 1.25f;
constexpr int kFifthLevel = 5;
constexpr int kFinaleMusicClip = 1;
constexpr int kLevelMusicClip = 2;
constexpr int kQualityLow = 0;
constexpr int kQualityMedium = 1;
constexpr const char* kVolumeParameter = "Volume";
constexpr const char* kMusicParameter = "Music";

void SetActiveIfPresent(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& o : objects)
    if (o) o->SetActive(active);
}

}  // namespace

void Manager::Describe(ClassBuilder<Manager>& d) {
  d.Field("WhichLevelTimer", &Manager::WhichLevelTimer)
      .Field("ChapterName", &Manager::ChapterName)
      .Field("ChapterTotalTime", &Manager::ChapterTotalTime)
      .Field("NumberLevel", &Manager::NumberLevel)
      .Field("ChapterNumber", &Manager::ChapterNumber)
      .Field("cam", &Manager::cam)
      .Field("Playerr", &Manager::Playerr)
      .Field("CamFollow", &Manager::CamFollow)
      .Field("CamStand", &Manager::CamStand)
      .Field("CheckPoint", &Manager::CheckPoint)
      .Field("CameraAnim", &Manager::CameraAnim)
      .Field("LevelAnimaName", &Manager::LevelAnimaName)
      .Field("Timer", &Manager::Timer)
      .Field("DialougeSkip", &Manager::DialougeSkip)
      .Field("StopFollowing", &Manager::StopFollowing)
      .Field("Scare", &Manager::Scare)
      .Field("Scare2", &Manager::Scare2)
      .Field("InfoScreen", &Manager::InfoScreen)
      .Field("PauseScreen", &Manager::PauseScreen)
      .Field("SkipButton", &Manager::SkipButton)
      .Field("PuzzleSkipButton", &Manager::PuzzleSkipButton)
      .Field("startScreen", &Manager::startScreen)
      .Field("waitText", &Manager::waitText)
      .Field("TimerInfo", &Manager::TimerInfo)
      .Field("Paused", &Manager::Paused)
      .Field("DeathSound", &Manager::DeathSound)
      .Field("RespawnSound", &Manager::RespawnSound)
      .Field("Music", &Manager::Music)
      .Field("audioMix", &Manager::audioMix)
      .Field("MusicMix", &Manager::MusicMix)
      .Field("Boss", &Manager::Boss)
      .Field("lastLevel", &Manager::lastLevel)
      .Field("charcterSelected", &Manager::charcterSelected)
      .Field("timerDisplay", &Manager::timerDisplay)
      .Field("deathEffect", &Manager::deathEffect)
      .Field("Zoomer", &Manager::Zoomer)
      .Field("ZoomDisplay", &Manager::ZoomDisplay)
      .Field("ZoomHolder", &Manager::ZoomHolder)
      .Field("Lives", &Manager::Lives)
      .Field("LiveDisplay", &Manager::LiveDisplay)
      .Field("Dead", &Manager::Dead)
      .Field("DeathScreen", &Manager::DeathScreen)
      .Field("GoTimer", &Manager::GoTimer)
      .Field("Timerr", &Manager::Timerr)
      .Field("TimerrDisplay", &Manager::TimerrDisplay)
      .Field("EndTimerrDisplay", &Manager::EndTimerrDisplay)
      .Field("TotalTimerDisplay", &Manager::TotalTimerDisplay)
      .Field("WinScreen", &Manager::WinScreen)
      .Field("MainFace", &Manager::MainFace)
      .Field("RealInfoImage", &Manager::RealInfoImage)
      .Field("EnableRealInfo", &Manager::EnableRealInfo)
      .Field("pullButton", &Manager::pullButton)
      .Field("MoreAbility", &Manager::MoreAbility)
      .Field("FreeTxt", &Manager::FreeTxt)
      .Field("FreeButton", &Manager::FreeButton)
      .Field("FreeReviveTxt", &Manager::FreeReviveTxt)
      .Field("FreeReviveButton", &Manager::FreeReviveButton)
      .Field("OrginalLives", &Manager::OrginalLives)
      .Field("ReviveButton", &Manager::ReviveButton)
      .Field("NoZoomer", &Manager::NoZoomer)
      .Field("UnlockNextLevelOnlyOnce", &Manager::UnlockNextLevelOnlyOnce)
      .Field("QualityZero", &Manager::QualityZero)
      .Field("QualityOne", &Manager::QualityOne)
      .Field("AbOnceGet", &Manager::AbOnceGet);

  d.Operation("PlayerDead", &Manager::PlayerDead)
      .Operation("GetLive", &Manager::GetLive)
      .Operation("OpenReviveMenu", &Manager::OpenReviveMenu)
      .Operation("FreeRevive", &Manager::FreeRevive)
      .Operation("RevivePlayer", &Manager::RevivePlayer)
      .Operation("FreeRewardAbility", &Manager::FreeRewardAbility)
      .Operation("Restart", &Manager::Restart)
      .Operation("ExitLevel", &Manager::ExitLevel)
      .Operation("ReturnTime", &Manager::ReturnTime)
      .Operation("CloseScreen", &Manager::CloseScreen)
      .Operation("EndAnimation", &Manager::EndAnimation)
      .Operation("EndDialouge", &Manager::EndDialouge)
      .Operation("TimerSet", &Manager::TimerSet)
      .Operation("UnlockNextLevel", &Manager::UnlockNextLevel)
      .Operation("GoToTheNextLevel", &Manager::GoToTheNextLevel)
      .Operation("DoNextLevel", &Manager::DoNextLevel)
      .Operation("ClosePause", &Manager::ClosePause)
      .Operation("OpenPause", &Manager::OpenPause)
      .Operation("EnableInfo", &Manager::EnableInfo)
      .Operation("EnableRealInfoImage", &Manager::EnableRealInfoImage)
      .Operation("CloseRealInfo", &Manager::CloseRealInfo)
      .Operation("SizeButtonDown", &Manager::SizeButtonDown)
      .Operation("SizeButtonUp", &Manager::SizeButtonUp)
      .Operation("zoomOut", &Manager::zoomOut)
      .Operation("SetCamForPuzzle", &Manager::SetCamForPuzzle);
  d.Sequence("CallDead", &Manager::CallDead).Sequence("enableZoomDisplayer", &Manager::enableZoomDisplayer);
}

void Manager::Awake() { manage = this; }

void Manager::Start() {
  // 1. A fresh survival countdown.
  TimerWait = kSurvivalSeconds;

  // 2. The music keeper plays this level's clip, and its source becomes the level music.
  if (Component* keeper = FindComponentByClassName(scene(), "MusicUnDestroyer")) {
    keeper->CallOperation("ChangeMusic", NumberLevel == kFifthLevel ? kFinaleMusicClip : kLevelMusicClip);
    if (auto value = GetFieldByName(*keeper, "TheMusic"))
      if (auto source = value->As<Component*>()) Music = dynamic_cast<AudioSource*>(*source);
  }
  if (Music && !Music->IsPlaying()) Music->Play();

  // 3. Labels.
  Timerr = 0;
  for (const Ref<UiText>& label : {TimerrDisplay, EndTimerrDisplay, TotalTimerDisplay})
    if (label) label->text.clear();
  ShowLives();

  // 4. Volumes.
  Store& store = engine().store();
  if (audioMix) audioMix->SetFloat(kVolumeParameter, store.GetFloat(kVolumeKey));
  if (MusicMix) MusicMix->SetFloat(kMusicParameter, store.GetFloat(kMusicVolumeKey));

  // 5. Entering a level unlocks it; the chapter key never goes down here.
  if (!ChapterName.empty() && store.GetInt(ChapterName) < NumberLevel) store.SetInt(ChapterName, NumberLevel);

  // 6. Objects that depend on the quality setting; other levels leave the scene as it is.
  int quality = store.GetInt(kQualityKey);
  if (quality == kQualityLow) {
    SetActiveIfPresent(QualityZero, false);
  } else if (quality == kQualityMedium) {
    SetActiveIfPresent(QualityZero, false);
    SetActiveIfPresent(QualityOne, true);
  }

  // 7. The respawn position.
  if (Playerr) CheckPoint = Playerr->transform.position();

  // 8. The camera.
  if (Camera* main = Camera::Main(scene())) {
    cam = &main->object();
    Zoomer = main;
  }

  // 9. The info screen (or the picture before it) a moment later.
  Invoke(EnableRealInfo ? "EnableRealInfoImage" : "EnableInfo", kInfoScreenDelay);
}

void Manager::Update() {
  StepLevelTimer();
  StepOpeningKeys();
  StepTouchZoom();
  StepZoomBands();
  StepSurvivalCountdown();
  StepInfoCountdown();
  StepCloseInfoKey();
  StepCameraFollow();
  StepRestartKey();
  StepPauseKey();
}

}  // namespace grapnel
