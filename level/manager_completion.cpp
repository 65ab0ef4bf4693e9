// Manager: the level timer, the survival countdown, the time and unlock bookkeeping of a won level,
// and moving on to the next scene.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/level_hero.h"
#include "game/number_format.h"
#include "game/pursuer.h"
#include "game/scene_names.h"
#include "game/store_keys.h"
#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/store.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

constexpr int kLastLevelOfChapter = 5;
constexpr float kNextLevelDelay = 1.5f;

void Show(const Ref<UiText>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void Manager::StepLevelTimer() {
  if (!GoTimer) return;
  Timerr += engine().time.delta();
  Show(TimerrDisplay, FormatTime(Timerr));
}

void Manager::StepSurvivalCountdown() {
  if (!lastLevel) return;
  TimerWait -= engine().time.delta();
  if (TimerWait <= 0) {
    TimerWait = 0;
    engine().store().SetInt(kNextChapterUnlockedKey, ChapterNumber);
    if (DeathSound) DeathSound->Play();
    lastLevel = false;
    if (LevelHero* hero = LevelHero::current.get()) hero->CallWin();
    if (SceneObject* boss = Boss ? &Boss->object() : nullptr) {
      if (deathEffect) scene().Clone(*deathEffect, boss->transform.position(), boss->transform.rotation());
      scene().Destroy(boss);
    }
  }
  Show(timerDisplay, FormatTwoDecimals(TimerWait));
}

void Manager::TimerSet() {
  Store& store = engine().store();
  // An empty key name is a level that keeps no such key. Without a level time key the run is not
  // booked at all, so the chapter total stays the sum of the stored level times.
  const bool books_level = !WhichLevelTimer.empty();
  const bool books_total = books_level && !ChapterTotalTime.empty();

  // 1. The chapter total and the level's previous time (0 when it was never completed).
  TotalTime = ChapterTotalTime.empty() ? 0 : store.GetFloat(ChapterTotalTime);
  ThisLvlTime = books_level ? store.GetFloat(WhichLevelTimer) : 0;

  // 2. The previous time comes out of the total.
  if (books_total) {
    TotalTime -= ThisLvlTime;
    store.SetFloat(ChapterTotalTime, TotalTime);
  }

  // 3. The timer stops; this run's time replaces the previous one, faster or not.
  if (books_level) store.SetFloat(WhichLevelTimer, 0);
  GoTimer = false;
  if (books_level) store.SetFloat(WhichLevelTimer, Timerr);

  // 4. And goes into the total.
  if (books_total) {
    TotalTime = store.GetFloat(ChapterTotalTime) + Timerr;
    store.SetFloat(ChapterTotalTime, TotalTime);
  }

  // 5. The win screen's labels.
  Show(TimerrDisplay, FormatTime(Timerr));
  Show(EndTimerrDisplay, FormatTime(Timerr));
  Show(TotalTimerDisplay, FormatTime(TotalTime));
}

void Manager::UnlockNextLevel() {
  if (UnlockNextLevelOnlyOnce) return;
  UnlockNextLevelOnlyOnce = true;
  NumberLevel = std::min(NumberLevel + 1, kLastLevelOfChapter);
  // Play only ever raises the chapter's level.
  Store& store = engine().store();
  if (!ChapterName.empty() && store.GetInt(ChapterName) < NumberLevel) store.SetInt(ChapterName, NumberLevel);
}

void Manager::GoToTheNextLevel() {
  if (LevelHero* hero = LevelHero::current.get()) hero->ShowLoadingScreen();
  Invoke("DoNextLevel", kNextLevelDelay);
}

void Manager::DoNextLevel() {
  LevelHero* hero = LevelHero::current.get();
  const std::string next = hero ? hero->next_level() : std::string();
  SceneLoader& loader = engine().loader();
  if (loader.SceneExists(next)) {
    engine().LoadScene(next);
    return;
  }
  // A level-design error: say so once, and go back to the menu rather than stop the game.
  const bool menu = loader.SceneExists(kMainMenuScene);
  std::fprintf(stderr, "grapnel: level \"%s\": next level \"%s\" names no scene; %s\n", scene().name().c_str(),
               next.c_str(), menu ? "returning to MainMenu" : "no MainMenu scene either, staying here");
  if (menu) engine().LoadScene(kMainMenuScene);
}

}  // namespace grapnel
