// Manager: the level manager. Lives, death and revive, the opening sequence, the level timer and
// completion, the in-level screens, the camera follow and zoom; one component split by concern
// over manager.cpp, manager_lives.cpp, manager_completion.cpp, manager_screens.cpp and
// manager_camera.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class Animator;
class AudioMixer;
class AudioSource;
class Camera;
class Pursuer;
class UiText;

class Manager : public Component {
  GRAPNEL_COMPONENT(Manager)
 public:
  // Fields in the order the level designer and the other components know them. Private ones are
  // run-time state and are not scene data.

  /// Float key holding this level's last completion time.
  std::string WhichLevelTimer;
  /// Int key holding the highest level number reached in this chapter.
  std::string ChapterName;
  /// Float key holding the chapter's total time.
  std::string ChapterTotalTime;
  int NumberLevel = 0;
  int ChapterNumber = 0;
  /// The manager of the running level; set when its object is created.
  static inline Ref<Manager> manage;
  /// The main camera's node; set at level start.
  Ref<SceneObject> cam;
  Ref<SceneObject> Playerr;
  Ref<SceneObject> CamFollow;
  Vec3 CamStand;
  /// Respawn position: the hero's position at level start.
  Vec3 CheckPoint;
  Ref<Animator> CameraAnim;
  std::string LevelAnimaName;
  /// Seconds of the intro camera animation.
  float Timer = 0;

 private:
  bool follow = false;
  bool screenClose = false;

 public:
  /// A dialogue that may be ended by key is running.
  bool DialougeSkip = false;
  /// Suspends the camera follow.
  bool StopFollowing = false;
  Ref<SceneObject> Scare;
  Ref<SceneObject> Scare2;
  Ref<SceneObject> InfoScreen;
  Ref<SceneObject> PauseScreen;
  Ref<SceneObject> SkipButton;
  Ref<SceneObject> PuzzleSkipButton;
  Ref<SceneObject> startScreen;
  Ref<UiText> waitText;

 private:
  float timerDown = 5;

 public:
  /// The info-screen countdown runs; closing the info screen is refused meanwhile.
  bool TimerInfo = false;
  /// The pause screen is open; the hero ignores input meanwhile.
  bool Paused = false;
  Ref<AudioSource> DeathSound;
  Ref<AudioSource> RespawnSound;
  Ref<AudioSource> Music;
  Ref<AudioMixer> audioMix;
  Ref<AudioMixer> MusicMix;
  /// The chasing pursuer; present, the level is a survival countdown. Optional.
  Ref<Pursuer> Boss;
  /// The survival countdown runs.
  bool lastLevel = false;
  /// A friend has been chosen; gates the keyboard shortcuts.
  bool charcterSelected = false;
  Ref<UiText> timerDisplay;

 private:
  float TimerWait = 60;

 public:
  /// Template cloned where the Boss dies.
  Ref<SceneObject> deathEffect;
  /// The main camera; its orthographic size is the zoom.
  Ref<Camera> Zoomer;
  Ref<UiText> ZoomDisplay;
  Ref<SceneObject> ZoomHolder;

 private:
  int savee = 0;

 public:
  int Lives = 0;
  Ref<UiText> LiveDisplay;
  /// Lives are used up and the death screen is open.
  bool Dead = false;
  Ref<SceneObject> DeathScreen;
  /// The level timer runs.
  bool GoTimer = false;
  float Timerr = 0;
  Ref<UiText> TimerrDisplay;
  Ref<UiText> EndTimerrDisplay;
  Ref<UiText> TotalTimerDisplay;

 private:
  float TotalTime = 0;
  float ThisLvlTime = 0;

 public:
  Ref<SceneObject> WinScreen;
  /// The in-level controls overlay.
  Ref<SceneObject> MainFace;
  Ref<SceneObject> RealInfoImage;
  bool EnableRealInfo = false;
  /// The on-screen pull control of the hook.
  Ref<SceneObject> pullButton;

 private:
  bool ReviveOnce = false;

 public:
  /// Panel shared by the free revive and the free ability refill.
  Ref<SceneObject> MoreAbility;
  Ref<SceneObject> FreeTxt;
  Ref<SceneObject> FreeButton;
  Ref<SceneObject> FreeReviveTxt;
  Ref<SceneObject> FreeReviveButton;
  int OrginalLives = 0;
  Ref<SceneObject> ReviveButton;
  /// Keeps the intro end from resetting the zoom.
  bool NoZoomer = false;
  bool UnlockNextLevelOnlyOnce = false;
  std::vector<Ref<SceneObject>> QualityZero;
  std::vector<Ref<SceneObject>> QualityOne;
  /// The free ability refill has been used in this attempt.
  bool AbOnceGet = false;

  // Lifecycle.
  /// Registers in `manage`.
  void Awake() override;
  /// Level start: music, volumes, chapter key, quality sets, checkpoint, camera, and the info
  /// screen 1.25 s later.
  void Start() override;
  /// Level timer, keys, touch zoom, zoom bands, survival countdown, info countdown, restart and
  /// pause keys, in that order. The camera follow comes later in the frame (FollowAfterEveryMove).
  void Update() override;

  // Lives, death and revive.
  /// The hero was hit (he hides himself): starts "CallDead".
  void PlayerDead();
  /// One more life, shown at once; no upper limit.
  void GetLive();
  /// Shows the revive pair on the shared panel.
  void OpenReviveMenu();
  /// Once per attempt: one life and a revive. Always closes the panel and resumes time.
  void FreeRevive();
  /// Closes the death screen and brings the hero back at the checkpoint, protected.
  void RevivePlayer();
  /// Once per attempt: refills the friend's ability uses and resumes time.
  void FreeRewardAbility();
  /// Reloads the active scene (time scale 1 first).
  void Restart();
  /// Loads "MainMenu" (time scale 1 first).
  void ExitLevel();
  /// Time scale 1.
  void ReturnTime();
  /// Death sequence: 2 s, a life off and the hero to the checkpoint, 1 s, respawn or death screen.
  Sequence CallDead();

  // Opening sequence.
  /// The info screen's play control; refused while the countdown runs. Starts the intro animation.
  void CloseScreen();
  /// The intro animation's end (timed call, or a key): the first call starts the opening
  /// dialogue, a second one ends it.
  void EndAnimation();
  /// Ends the opening dialogue and puts the level into play; nothing before the intro ended.
  void EndDialouge();

  // Level completion.
  /// Stops the timer and stores this run's time under WhichLevelTimer, replacing the previous
  /// one; the chapter total follows, so it stays the sum of the stored level times. Shows the
  /// time and the total. Calling it again with the timer stopped changes nothing.
  void TimerSet();
  /// Once per attempt: NumberLevel + 1 (at most 5), and the chapter key raised to it (never lowered).
  void UnlockNextLevel();
  /// The win screen's continue control: shows the hero's loading object, the next scene 1.5 s
  /// (scaled) later.
  void GoToTheNextLevel();
  /// Loads the hero's NextLevel. A name with no scene is reported on stderr and "MainMenu" is
  /// loaded instead (nothing, when there is no menu scene either).
  void DoNextLevel();

  // In-level screens.
  /// The pause screen's resume control.
  void ClosePause();
  /// The pause control of the in-level overlay: opens the pause as Escape does.
  void OpenPause();
  /// Timed call: shows the info screen.
  void EnableInfo();
  /// Timed call: shows the picture that precedes the info screen.
  void EnableRealInfoImage();
  /// The picture's control: refused while the countdown runs; then the info screen.
  void CloseRealInfo();
  /// Press feedback: shrinks `it` by 1.1 (undone by SizeButtonUp).
  void SizeButtonDown(SceneObject* it);
  void SizeButtonUp(SceneObject* it);

  // Camera.
  /// Widest zoom band (7.5).
  void zoomOut();
  /// With true: default zoom (5.5) for an opening puzzle. False does nothing.
  void SetCamForPuzzle(bool On);
  /// Shows the zoom label: fade in, 2 s, fade out, 2 s, hidden.
  Sequence enableZoomDisplayer();

  // Run-time state for tests and tools.
  bool following() const { return follow; }
  bool screen_closed() const { return screenClose; }
  float info_countdown() const { return timerDown; }
  float survival_time_left() const { return TimerWait; }
  int zoom_band() const { return savee; }
  bool revive_used() const { return ReviveOnce; }

 private:
  // Per-frame steps, in the order Update runs them.
  void StepLevelTimer();
  void StepOpeningKeys();
  void StepTouchZoom();
  void StepZoomBands();
  void StepSurvivalCountdown();
  void StepInfoCountdown();
  void StepCloseInfoKey();
  void StepRestartKey();
  void StepPauseKey();

  /// The name of the camera follow's late step.
  static constexpr const char* kLateCameraFollow = "LateCameraFollow";
  /// The camera follow, once a frame after every component's per-frame step and the timed calls
  /// (sequences resume last), so the camera shows the hero where he is at the end of this frame
  /// rather than where he was at the end of the last one.
  Sequence FollowAfterEveryMove();
  void StepCameraFollow();
  /// Writes the label and, when the band changes, restarts the label display.
  void SetZoomBand(int band, const char* label);
  /// The main camera, taken on first use when the level start has not set it yet.
  Camera* ZoomCamera();
  /// The default zoom band; the camera keeps its size when the level has NoZoomer set.
  void DefaultZoom();
  void ShowLives();
  /// Brings the hidden hero back: respawn sound, active, respawn effect, protection.
  void ShowHero();
};

}  // namespace grapnel
