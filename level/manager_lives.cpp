// Manager: lives, the death sequence, the death screen's revive, the free ability refill, and
// restart and exit.
#include <algorithm>
#include <string>

#include "game/game_hold.h"
#include "game/level_hero.h"
#include "game/pursuer.h"
#include "game/scene_names.h"
#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

constexpr double kDeathToCheckpointSeconds = 2;
constexpr double kCheckpointToRespawnSeconds = 1;
constexpr float kDeathCountdownBonus = 10;
constexpr float kSurvivalSecondsMax = 60;
constexpr int kRevivedLives = 1;

}  // namespace

void Manager::PlayerDead() { StartSequence("CallDead"); }

Sequence Manager::CallDead() {
  // 1. The hit: the timer stops, a chasing boss gives back time and turns away.
  if (Dead) co_return;
  GoTimer = false;
  if (Boss) {
    lastLevel = false;
    TimerWait = std::min(TimerWait + kDeathCountdownBonus, kSurvivalSecondsMax);
    if (waitText) waitText->text.clear();
    Boss->ForBoss();
  }
  if (DeathSound) DeathSound->Play();
  co_await WaitSeconds(kDeathToCheckpointSeconds);

  // 2. A life off; the hidden hero goes back to the checkpoint.
  --Lives;
  ShowLives();
  if (Lives <= 0) {
    SetActiveIfPresent(DeathScreen, true);
    Dead = true;
  }
  if (Playerr) Playerr->transform.SetPosition(CheckPoint);
  co_await WaitSeconds(kCheckpointToRespawnSeconds);

  // 3. With lives left he comes back, protected; otherwise the death screen waits for the player.
  if (Lives <= 0) co_return;
  GoTimer = true;
  if (Boss) lastLevel = true;
  ShowHero();
}

void Manager::GetLive() {
  ++Lives;
  ShowLives();
}

void Manager::OpenReviveMenu() {
  SetActiveIfPresent(MoreAbility, true);
  SetActiveIfPresent(FreeButton, false);
  SetActiveIfPresent(FreeTxt, false);
  SetActiveIfPresent(FreeReviveButton, true);
  SetActiveIfPresent(FreeReviveTxt, true);
}

void Manager::FreeRevive() {
  if (!ReviveOnce) {
    ReviveOnce = true;
    SetActiveIfPresent(ReviveButton, false);
    Lives = kRevivedLives;
    ShowLives();
    RevivePlayer();
    if (LevelHero* hero = LevelHero::current.get()) hero->ReceiveAbilityFree();
  }
  ResumeGame(engine(), MoreAbility);
}

void Manager::RevivePlayer() {
  SetActiveIfPresent(DeathScreen, false);
  Dead = false;
  GoTimer = true;
  if (Boss) lastLevel = true;
  ShowHero();
  if (LevelHero* hero = LevelHero::current.get()) hero->ReceiveAbilityFree();
  ShowLives();
}

void Manager::FreeRewardAbility() {
  if (AbOnceGet) return;
  ResumeGame(engine(), MoreAbility);
  AbOnceGet = true;
  if (LevelHero* hero = LevelHero::current.get()) hero->ReceiveAbilityFree();
}

void Manager::Restart() {
  ResumeGame(engine());
  GoTimer = false;
  engine().LoadScene(scene().name());
}

void Manager::ExitLevel() {
  ResumeGame(engine());
  GoTimer = false;
  engine().LoadScene(kMainMenuScene);
}

void Manager::ReturnTime() { ResumeGame(engine()); }

void Manager::ShowLives() {
  if (LiveDisplay) LiveDisplay->text = std::to_string(Lives);
}

void Manager::ShowHero() {
  if (RespawnSound) RespawnSound->Play();
  LevelHero* hero = LevelHero::current.get();
  SceneObject* body = hero ? &hero->object() : Playerr.get();
  if (body) body->SetActive(true);
  if (!hero) return;
  hero->PlayRespawnEffect();
  hero->PauseDamager();
}

}  // namespace grapnel
