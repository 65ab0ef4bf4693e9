// Manager: its fields and operations, creation, level start and the per-frame work in its order.
#include "level/manager.h"

#include "game/mixer_names.h"
#include "game/pursuer.h"
#include "game/store_keys.h"
#include "level/music_undestroyer.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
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
constexpr int kQualityLow = 0;
constexpr int kQualityMedium = 1;

void SetActiveIfPresent(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& o : objects)
    if (o) o->SetActive(active);
}

}  // namespace

void Manager::Describe(ClassBuilder<Manager>& d) {
  GRAPNEL_FIELDS(d, WhichLevelTimer, ChapterName, ChapterTotalTime, NumberLevel, ChapterNumber, cam,
      Playerr, CamFollow, CamStand, CheckPoint, CameraAnim, LevelAnimaName, Timer, DialougeSkip,
      StopFollowing, Scare, Scare2, InfoScreen, PauseScreen, SkipButton, PuzzleSkipButton,
      startScreen, waitText, TimerInfo, Paused, DeathSound, RespawnSound, Music, audioMix, MusicMix,
      Boss, lastLevel, charcterSelected, timerDisplay, deathEffect, Zoomer, ZoomDisplay, ZoomHolder,
      Lives, LiveDisplay, Dead, DeathScreen, GoTimer, Timerr, TimerrDisplay, EndTimerrDisplay,
      TotalTimerDisplay, WinScreen, MainFace, RealInfoImage, EnableRealInfo, pullButton,
      MoreAbility, FreeTxt, FreeButton, FreeReviveTxt, FreeReviveButton, OrginalLives, ReviveButton,
      NoZoomer, UnlockNextLevelOnlyOnce, QualityZero, QualityOne, AbOnceGet);

  GRAPNEL_OPERATIONS(d, PlayerDead, GetLive, OpenReviveMenu, FreeRevive, RevivePlayer,
      FreeRewardAbility, Restart, ExitLevel, ReturnTime, CloseScreen, EndAnimation, EndDialouge,
      TimerSet, UnlockNextLevel, GoToTheNextLevel, DoNextLevel, ClosePause, OpenPause, EnableInfo,
      EnableRealInfoImage, CloseRealInfo, SizeButtonDown, SizeButtonUp, zoomOut, SetCamForPuzzle);
  GRAPNEL_SEQUENCES(d, CallDead, enableZoomDisplayer);
}

void Manager::Awake() { manage = this; }

void Manager::Start() {
  // 1. A fresh survival countdown.
  TimerWait = kSurvivalSeconds;

  // 2. The music keeper plays this level's clip, and its source becomes the level music.
  if (MusicUnDestroyer* keeper = scene().FindFirst<MusicUnDestroyer>()) {
    keeper->ChangeMusic(NumberLevel == kFifthLevel ? MusicUnDestroyer::kFifthLevelClip : MusicUnDestroyer::kLevelClip);
    Music = keeper->TheMusic;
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

  // 9. The camera follow, as a late step of every frame.
  StartSequence(kLateCameraFollow, FollowAfterEveryMove());

  // 10. The info screen (or the picture before it) a moment later.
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
  StepRestartKey();
  StepPauseKey();
}

}  // namespace grapnel
