// MainMenu: the game's hub in the scene "MainMenu". Title face, chapter list, chapter page and level
// list with their pop-in and rocking item animations; new game, continue and level loading against
// the stored progress; side panels and the back navigation by control and by Escape. Split by concern
// over main_menu.cpp (start, per-frame keys, screens), main_menu_play.cpp (chapters and loads),
// main_menu_settings.cpp, main_menu_trophies.cpp and main_menu_version.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class AudioMixer;
class AudioSource;
class Slider;
class TextField;
class UiText;

class MainMenu : public Component {
  GRAPNEL_COMPONENT(MainMenu)
 public:
  /// Menu screen indices, as OpenTheMenu and ItemsHolders take them.
  static constexpr int kTitleScreen = 1;
  static constexpr int kChapterListScreen = 2;
  static constexpr int kChapterPageScreen = 3;
  static constexpr int kLevelListScreen = 4;
  /// The highest chapter number that selects a scene list.
  static constexpr int kMaxChapters = 10;

  // Fields in the order the scene and the other menu code know them. Private ones are run-time
  // state and are not scene data.

 private:
  /// A scene load or quit has been started; blocks a second one.
  bool LoadOnce = false;

 public:
  /// The confirmation dialog for a new game.
  Ref<SceneObject> NewGame;
  Ref<SceneObject> OptionsScreen;
  Ref<SceneObject> Credits;
  Ref<SceneObject> MoreGames;
  /// The chapter list.
  Ref<SceneObject> ChapterScreen;
  /// The chosen chapter's page.
  Ref<SceneObject> ChapterSelected;
  /// The chosen chapter's level list.
  Ref<SceneObject> LevelsScreen;
  /// The title face.
  Ref<SceneObject> MainFace;
  /// Key names of every food and every chapter 2 coin (the collection trophies).
  std::vector<std::string> Foods;
  std::vector<std::string> Chapter2Coins;
  /// Chapter trophies (index 0 = chapter 1) and collection trophies (food, coins, chapter 5 items).
  std::vector<Ref<SceneObject>> Throphies;
  std::vector<Ref<SceneObject>> Customthrophies;
  /// Sound and music volume sliders.
  Ref<Slider> Audio;
  Ref<Slider> Music;
  /// Mixers with the parameters "Volume" and "Music".
  Ref<AudioMixer> audioMix;
  Ref<AudioMixer> MusicMix;
  /// The menu's click sound.
  Ref<AudioSource> clickAudio;

 private:
  /// The target frame rate.
  int FrameRateAmount = 0;

 public:
  /// The frame-rate entry.
  Ref<TextField> ShowFrameRate;
  /// Trophy messages: chapter trophy, all-food trophy, all-coins trophy.
  Ref<SceneObject> MT;
  Ref<SceneObject> MTF;
  Ref<SceneObject> MTC;
  /// Message shown once after the last boss fell.
  Ref<SceneObject> LastChapter;
  /// Icons inside the trophy messages.
  std::vector<Ref<SceneObject>> TrophyMessageIcon;
  /// The chosen chapter, 1 to 5 (up to 10 select a scene list).
  int WhichChapter = 0;
  /// Scene names of the chosen chapter's levels, indexed by level number (entry 0 is no level).
  std::vector<std::string> UsedLevels;
  /// Scene names of each chapter's levels, indexed the same way.
  std::vector<std::string> chapter1Lvls;
  std::vector<std::string> chapter2Lvls;
  std::vector<std::string> chapter3Lvls;
  std::vector<std::string> chapter4Lvls;
  std::vector<std::string> chapter5Lvls;
  std::vector<std::string> chapter6Lvls;
  std::vector<std::string> chapter7Lvls;
  std::vector<std::string> chapter8Lvls;
  std::vector<std::string> chapter9Lvls;
  std::vector<std::string> chapter10Lvls;
  /// Names of the chapter level keys, indexed by chapter number (entry 0 is no chapter).
  std::vector<std::string> SaveCurrentLvl;

 private:
  /// The chosen chapter's stored level.
  int CurrentLevel = 0;

 public:
  /// Which entries of UsedMenuItems the pop-in has shrunk right now. Run-time state kept as long
  /// as UsedMenuItems (a list of flags is no scene value).
  std::vector<bool> CheckSizing;
  /// The items of the screen on show; the pop-in and the rocking animate them.
  std::vector<Ref<SceneObject>> UsedMenuItems;
  /// The items of screens 1 to 4.
  std::vector<Ref<SceneObject>> MainFaceItems;
  std::vector<Ref<SceneObject>> ChapterItems;
  std::vector<Ref<SceneObject>> ChapterSelectedItems;
  std::vector<Ref<SceneObject>> LevelSelectItems;
  /// The holder of the trophy row.
  Ref<SceneObject> ThrophyHolder;

 private:
  /// The trophy row's scale and horizontal local position on the title face.
  float OrgSize = 0;
  float OrgPos = 0;
  bool DidntWinFood = false;
  bool DidntWinCoin = false;
  bool checkAfterFood = false;

 public:
  /// The trophy row's horizontal local position and scale on the other screens.
  float FullPos = 0;
  float ChangedSize = 0;
  /// Boss pictures; one is shown for the chosen chapter.
  std::vector<Ref<SceneObject>> BossHeads;
  /// Chapter entries with a button each, index 0 = chapter 1.
  std::vector<Ref<SceneObject>> ChaptersSlots;

 private:
  /// The stored "NextChapterUnlocked".
  int LatestChapter = 0;

 public:
  /// Level entries, index 0 = level 1.
  std::vector<Ref<SceneObject>> LevelsSlots;
  /// One chapter total per label, and the names of the chapter total keys in the same order.
  std::vector<Ref<UiText>> TotalTime;
  std::vector<std::string> TotalTimeSave;
  /// One holder per menu screen index (entry 0 is no screen).
  std::vector<Ref<SceneObject>> ItemsHolders;
  /// Address of the version file.
  std::string verionUrl;

 private:
  std::string currentVersion;
  std::string latestVersion;

 public:
  /// Shown when a newer version exists.
  Ref<SceneObject> UpdateScreen;

 private:
  /// Set while the frame-rate entry rewrites its own text.
  bool fixer = false;

 public:
  /// State of the camera-shake setting.
  Ref<UiText> ShakeTxt;
  /// The back control.
  Ref<SceneObject> BackButton;

  // Lifecycle.
  /// Menu start: when the last chapter is won and the ending not yet seen, only the scene
  /// "Ending" is loaded. Otherwise the version check, the shake label, last-chapter notice, menu
  /// music, chapter totals, chapter slots, the trophy row's place, the settings, the trophy pass,
  /// the title items, and the rocking of the items.
  void Start() override;
  /// Frees a load guard whose scene was refused, then Escape (back) and, while the new-game
  /// confirmation is open, Y (confirm) and N (cancel).
  void Update() override;

  // Chapters and play (main_menu_play.cpp).
  /// Chooses a chapter: its scene list, its stored level, and as many level entries as that level.
  void SetChapter(int selectChapter);
  /// Hides every boss picture, then shows `boss`.
  void disableSkull(SceneObject* boss);
  /// From a stored level of 2 on, asks for confirmation; otherwise loads level 1 (guarded).
  void NewGameIt();
  /// The confirmed new game: resets the chapter's progress (and, for chapters 1 and 2, its
  /// trophies and collectibles) and loads level 1. Loads even after a load has started.
  void StartNewGame();
  /// Loads the stored level (level 1 below 2), once.
  void continueLevel();
  /// Loads level `WhichLevel` of the chosen chapter, without the guard.
  void LoadTheLevel(int WhichLevel);
  /// Quits, once.
  void ExitGame();
  /// Makes every chapter selectable.
  void UnlockAllLevels();
  /// Opens an http or https address in the browser; other addresses are refused.
  void CheckTheGame(const std::string& TheGameUrl);

  // Screens and panels (main_menu.cpp).
  /// Shows screen `WhichMenu`'s item holder, hides the others, and restarts the pop-in.
  void OpenTheMenu(int WhichMenu);
  /// Back: closes the side panels, then goes one screen back (level list, chapter page, chapter
  /// list, in that order of precedence). On the title face only the panels close.
  void CloseBack();
  /// Shows or hides the settings panel.
  void GoOptionsScreen();
  /// Press feedback: divides `it`'s local scale by 1.1 (SizeButtonUp multiplies it back).
  void SizeButtonDown(SceneObject* it);
  void SizeButtonUp(SceneObject* it);

  // Settings (main_menu_settings.cpp). Each change is applied at once and stored.
  /// Sound volume in dB on the mixer parameter "Volume" and under "Vovo"; -50 or less is -80.
  void SetVolume(float volume);
  /// The same for the music: parameter "Music", key "Vovo2".
  void SetVolumeMusic(float volume);
  /// The click, unless it is playing or the sound slider is hidden.
  void PlaySound();
  /// 0: 1920 by 1080, 1: 1280 by 720, 2: 720 by 480, full screen; stored under "ResWidth" and
  /// "ResHeight". Any other index does nothing.
  void SetRes(int Which);
  /// Stores and applies quality level `Which`; levels follow at their next start.
  void SetQuality(int Which);
  /// The frame-rate entry on `field` (an object with a TextField): a whole number is clamped to
  /// 15..90, written back into the entry, stored and applied; other text is ignored.
  void SetFrame(SceneObject* field);
  /// Flips "CameraShakedByTrap" (1 = traps do not shake the camera) and names the new state.
  void SetShake();
  /// The first-run quality level for `gigabytes` of memory: at most 1 → 0, 2 to 3 → 1, else 2.
  static int QualityForMemory(int gigabytes);

  // Trophies (main_menu_trophies.cpp).
  /// The food check: the all-food trophy, announced once; then the coin check or its wait.
  void checkTrophy();
  /// The coin check: the all-coins trophy, announced once.
  void CheckChapter2Coins();
  /// The coin check that waited for the food message to be closed.
  void CheckCoinAfterFood();

  // Version check (main_menu_version.cpp).
  /// Fetches the version file at `url` behind the frames, then CheckVersion. A failed request
  /// (or an empty address) gives an empty text.
  Sequence LoadTxtData(std::string url);
  /// Logs both versions; an empty latest one is "no internet", a different one shows UpdateScreen.
  void CheckVersion();

  /// The pop-in of screen `WhichMenu`'s items, one after another.
  Sequence DoOpenTheMenu(int WhichMenu);
  /// Rocks every item on show about the x axis by 25 degrees, for the life of the scene.
  Sequence RotateThemWell();

  // Run-time state for tests and tools.
  bool load_once() const { return LoadOnce; }
  int current_level() const { return CurrentLevel; }
  int latest_chapter() const { return LatestChapter; }
  float trophy_row_size() const { return OrgSize; }
  float trophy_row_pos() const { return OrgPos; }
  bool coin_missing() const { return DidntWinCoin; }
  bool food_missing() const { return DidntWinFood; }
  bool coin_check_waits() const { return checkAfterFood; }
  int frame_rate_amount() const { return FrameRateAmount; }
  const std::string& latest_version() const { return latestVersion; }

 private:
  /// The last chapter is won ("GameIsWonC5") and the ending has not begun yet ("EndingSeen").
  bool EndingIsDue() const;
  /// The chosen chapter's stored level; 0 when the chapter has no key name.
  int StoredLevel() const;
  /// The scene list of chapter `chapter`, or null outside 1 to 10.
  const std::vector<std::string>* ChapterLevels(int chapter) const;
  /// Each chapter slot's button is interactable when LatestChapter reaches its index.
  void UpdateChapterSlots();
  /// Takes back the trophies of the chosen chapter 1 or 2 (keys, collectibles and their objects).
  void ResetChapterTrophies();
  /// Asks for the scene of level `which`. A refused or missing scene frees the guard on the
  /// next frame.
  void LoadLevelScene(int which);
  /// Clears LoadOnce when the load it guards was asked for in an earlier frame and refused.
  void ReleaseRefusedLoad();
  void PlaceTrophyRow(float x, float size);
  /// Copies `items` into UsedMenuItems index by index; later entries keep their value.
  void UseItems(const std::vector<Ref<SceneObject>>& items);
  /// Keeps one CheckSizing flag per entry of UsedMenuItems.
  void MatchSizingFlags();
  void RockItems(float degrees);
  void PlayClick();
  /// Menu start, step 2: "Disabled" when traps do not shake the camera, else "Enabled".
  void ShowShakeState();
  /// Menu start, step 8: volumes into the sliders and mixers, then frame rate and quality (the
  /// first run's defaults when "FirstTimeRate" is 0).
  void ApplyStoredSettings();
  /// Menu start, step 9: the trophy row and the announcements due.
  void TrophyPass();
  /// The version file's address: the one given from outside, else verionUrl.
  std::string VersionAddress() const;

  /// A guarded load was asked for in frame `load_frame_`; the scene is still here afterwards
  /// only when the load was refused.
  bool load_pending_ = false;
  std::uint64_t load_frame_ = 0;
};

}  // namespace grapnel
