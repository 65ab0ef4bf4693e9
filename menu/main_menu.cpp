// MainMenu: its fields and operations, menu start, per-frame keys, back navigation, panels and
// the item animations (pop-in and rocking).
#include "menu/main_menu.h"

#include "game/number_format.h"
#include "game/press_feedback.h"
#include "game/scene_names.h"
#include "game/store_keys.h"
#include "level/music_undestroyer.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

// The pop-in: items shrink by this factor and grow back, one after another.
constexpr float kPopScale = 1.2f;
constexpr double kPopStartDelay = 0.15;
constexpr double kPopGrowDelay = 0.2;
constexpr double kPopNextDelay = 0.125;
// The rocking about the x axis.
constexpr float kRockDegrees = 25;
constexpr double kRockStepSeconds = 0.35;
constexpr const char* kTotalTimePrefix = "Total Time: ";
constexpr const char* kConfirmKey = "y";
constexpr const char* kCancelKey = "n";
constexpr const char* kBackKey = "escape";
// The stored last-chapter notice flag.
constexpr int kNoticeDue = 1;
constexpr int kNoticeShown = 0;
constexpr int kWon = 1;

bool IsActive(const Ref<SceneObject>& object) { return object && object->active_self(); }

void MultiplyScale(SceneObject& object, float factor) {
  object.transform.SetLocalScale(object.transform.local_scale() * factor);
}

void DivideScale(SceneObject& object, float divisor) {
  Vec3 s = object.transform.local_scale();
  object.transform.SetLocalScale({s.x / divisor, s.y / divisor, s.z / divisor});
}

}  // namespace

void MainMenu::Describe(ClassBuilder<MainMenu>& d) {
  GRAPNEL_FIELDS(d, NewGame, OptionsScreen, Credits, MoreGames, ChapterScreen, ChapterSelected,
      LevelsScreen, MainFace, Foods, Chapter2Coins, Throphies, Customthrophies, Audio, Music,
      audioMix, MusicMix, clickAudio, ShowFrameRate, MT, MTF, MTC, LastChapter, TrophyMessageIcon,
      WhichChapter, UsedLevels, chapter1Lvls, chapter2Lvls, chapter3Lvls, chapter4Lvls,
      chapter5Lvls, chapter6Lvls, chapter7Lvls, chapter8Lvls, chapter9Lvls, chapter10Lvls,
      SaveCurrentLvl, UsedMenuItems, MainFaceItems, ChapterItems, ChapterSelectedItems,
      LevelSelectItems, ThrophyHolder, FullPos, ChangedSize, BossHeads, ChaptersSlots, LevelsSlots,
      TotalTime, TotalTimeSave, ItemsHolders, verionUrl, UpdateScreen, ShakeTxt, BackButton);

  GRAPNEL_OPERATIONS(d, SetChapter, disableSkull, OpenTheMenu, NewGameIt, StartNewGame,
      continueLevel, LoadTheLevel, CloseBack, GoOptionsScreen, ExitGame, UnlockAllLevels,
      CheckTheGame, SizeButtonDown, SizeButtonUp, SetVolume, SetVolumeMusic, PlaySound, SetRes, SetQuality,
      SetFrame, SetShake, checkTrophy, CheckChapter2Coins, CheckCoinAfterFood, CheckVersion);
  GRAPNEL_SEQUENCES(d, RotateThemWell);
}

void MainMenu::Start() {
  Store& store = engine().store();

  // 0. The last chapter is won and its ending has not been seen: the ending plays first and
  //    opens the menu again. Nothing of the start runs now, so the notices and trophy
  //    announcements due are shown when the menu comes back.
  if (EndingIsDue()) {
    engine().LoadScene(kEndingScene);
    return;
  }

  // 1. The version check runs behind the frames.
  StartSequence("LoadTxtData", LoadTxtData(VersionAddress()));

  // 2. The camera-shake label.
  ShowShakeState();

  // 3. The one-time notice after the last boss.
  if (store.GetInt(kMainMenuLastChapterKey) == kNoticeDue) {
    SetActiveIfPresent(LastChapter, true);
    store.SetInt(kMainMenuLastChapterKey, kNoticeShown);
  }

  // 4. The menu music, when the music keeper is there.
  if (MusicUnDestroyer* keeper = scene().FindFirst<MusicUnDestroyer>())
    keeper->ChangeMusic(MusicUnDestroyer::kMenuClip);

  // 5. Chapter totals.
  for (std::size_t i = 0; i < TotalTimeSave.size(); ++i)
    if (i < TotalTime.size() && TotalTime[i])
      TotalTime[i]->text = kTotalTimePrefix + FormatTime(store.GetFloat(TotalTimeSave[i]));

  // 6. Chapter slots up to the last unlocked one.
  LatestChapter = store.GetInt(kNextChapterUnlockedKey);
  UpdateChapterSlots();

  // 7. The trophy row's place on the title face.
  if (ThrophyHolder) {
    OrgSize = ThrophyHolder->transform.local_scale().x;
    OrgPos = ThrophyHolder->transform.local_position().x;
  }

  // 8. Volumes, frame rate and quality.
  ApplyStoredSettings();

  // 9. Trophies.
  TrophyPass();

  // 10. The title face's items are on show.
  UseItems(MainFaceItems);

  // 11. They rock for the life of the scene.
  StartSequence("RotateThemWell");
}

bool MainMenu::EndingIsDue() const {
  const Store& store = engine().store();
  return store.GetInt(kGameWonC5Key) == kWon && store.GetInt(kEndingSeenKey) == 0;
}

void MainMenu::Update() {
  // 0. A guarded load asked for in an earlier frame was refused (the menu is still here): the
  //    player may try again.
  ReleaseRefusedLoad();

  // 1. Escape: back.
  const Input& input = engine().input;
  if (input.KeyPressed(kBackKey)) CloseBack();

  // 2. The new-game confirmation answers to Y and N.
  if (IsActive(NewGame)) {
    if (input.KeyPressed(kConfirmKey)) {
      PlayClick();
      StartNewGame();
    }
    if (input.KeyPressed(kCancelKey)) {
      PlayClick();
      SetActiveIfPresent(NewGame, false);
    }
  }
}

void MainMenu::CloseBack() {
  // 1. Click.
  PlayClick();

  // 2. Side panels close (the coin trophy message stays).
  for (const Ref<SceneObject>* panel : {&NewGame, &OptionsScreen, &Credits, &MT, &MTF, &MoreGames})
    SetActiveIfPresent(*panel, false);

  // 3. One screen back.
  if (IsActive(LevelsScreen)) {
    LevelsScreen->SetActive(false);
    SetActiveIfPresent(ChapterSelected, true);
    OpenTheMenu(kChapterPageScreen);
  } else if (IsActive(ChapterSelected)) {
    ChapterSelected->SetActive(false);
    SetActiveIfPresent(ChapterScreen, true);
    OpenTheMenu(kChapterListScreen);
  } else if (IsActive(ChapterScreen)) {
    ChapterScreen->SetActive(false);
    SetActiveIfPresent(MainFace, true);
    OpenTheMenu(kTitleScreen);
    SetActiveIfPresent(BackButton, false);
    PlaceTrophyRow(OrgPos, OrgSize);
  }
}

void MainMenu::GoOptionsScreen() {
  if (OptionsScreen) OptionsScreen->SetActive(!OptionsScreen->active_self());
}

void MainMenu::SizeButtonDown(SceneObject* it) {
  PressControl(it);
}

void MainMenu::SizeButtonUp(SceneObject* it) {
  ReleaseControl(it);
}

void MainMenu::OpenTheMenu(int WhichMenu) {
  for (std::size_t i = 0; i < ItemsHolders.size(); ++i) {
    SceneObject* holder = ItemsHolders[i].get();
    if (!holder) continue;
    if (static_cast<int>(i) == WhichMenu)
      holder->SetActive(true);
    else if (holder->active_self())
      holder->SetActive(false);
  }
  StopSequence("DoOpenTheMenu");
  StartSequence("DoOpenTheMenu", DoOpenTheMenu(WhichMenu));
}

Sequence MainMenu::DoOpenTheMenu(int WhichMenu) {
  // 1. Undo a shrink that an interrupted pop-in left, and hide the items on show.
  MatchSizingFlags();
  for (std::size_t i = 0; i < UsedMenuItems.size(); ++i) {
    SceneObject* item = UsedMenuItems[i].get();
    if (!item) continue;
    if (CheckSizing[i]) MultiplyScale(*item, kPopScale);
    item->SetActive(false);
  }

  // 2. The trophy row's place and the new screen's items.
  switch (WhichMenu) {
    case kTitleScreen:
      PlaceTrophyRow(OrgPos, OrgSize);
      UseItems(MainFaceItems);
      break;
    case kChapterListScreen:
      PlaceTrophyRow(FullPos, ChangedSize);
      UseItems(ChapterItems);
      break;
    case kChapterPageScreen:
      PlaceTrophyRow(FullPos, ChangedSize);
      UseItems(ChapterSelectedItems);
      break;
    case kLevelListScreen:
      PlaceTrophyRow(FullPos, ChangedSize);
      UseItems(LevelSelectItems);
      break;
    default:
      break;
  }

  // 3. Everything hidden, nothing shrunk.
  MatchSizingFlags();
  for (std::size_t i = 0; i < UsedMenuItems.size(); ++i) {
    if (UsedMenuItems[i]) UsedMenuItems[i]->SetActive(false);
    CheckSizing[i] = false;
  }
  co_await WaitSeconds(kPopStartDelay);

  // 4. Each item pops in: shown small, grown back, then the next.
  for (std::size_t i = 0; i < UsedMenuItems.size(); ++i) {
    Ref<SceneObject> item = UsedMenuItems[i];
    if (!item) continue;
    item->SetActive(true);
    DivideScale(*item, kPopScale);
    CheckSizing[i] = true;
    co_await WaitSeconds(kPopGrowDelay);
    if (item) MultiplyScale(*item, kPopScale);
    if (i < CheckSizing.size()) CheckSizing[i] = false;
    co_await WaitSeconds(kPopNextDelay);
  }
}

Sequence MainMenu::RotateThemWell() {
  // Forward, back, forward, back, and the same again for as long as the menu lives.
  for (;;) {
    for (float degrees : {kRockDegrees, -kRockDegrees, kRockDegrees, -kRockDegrees}) {
      RockItems(degrees);
      co_await WaitSeconds(kRockStepSeconds);
    }
  }
}

void MainMenu::UpdateChapterSlots() {
  for (std::size_t i = 0; i < ChaptersSlots.size(); ++i) {
    if (!ChaptersSlots[i]) continue;
    if (Button* button = ChaptersSlots[i]->GetComponent<Button>())
      button->interactable = LatestChapter >= static_cast<int>(i);
  }
}

void MainMenu::PlaceTrophyRow(float x, float size) {
  if (!ThrophyHolder) return;
  Transform& t = ThrophyHolder->transform;
  t.SetLocalPosition({x, t.local_position().y, 0});
  t.SetLocalScale({size, size, 0});
}

void MainMenu::UseItems(const std::vector<Ref<SceneObject>>& items) {
  // A screen with more items than the list has room for makes the list longer.
  if (UsedMenuItems.size() < items.size()) UsedMenuItems.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) UsedMenuItems[i] = items[i];
  MatchSizingFlags();
}

void MainMenu::MatchSizingFlags() {
  if (CheckSizing.size() < UsedMenuItems.size()) CheckSizing.resize(UsedMenuItems.size(), false);
}

void MainMenu::RockItems(float degrees) {
  for (const Ref<SceneObject>& item : UsedMenuItems) {
    if (!item) continue;
    Vec3 r = item->transform.local_rotation();
    item->transform.SetLocalRotation({r.x + degrees, r.y, r.z});
  }
}

void MainMenu::PlayClick() {
  if (clickAudio && !clickAudio->IsPlaying()) clickAudio->Play();
}

}  // namespace grapnel
