// Registers every game component class with the scene loader's registry.
#include "app/game_classes.h"

#include "app/sample/beacon.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "bosses/register_bosses.h"
#include "enemies/register_enemies.h"
#include "level/register_level.h"
#include "level/register_music.h"
#include "menu/register_menu.h"
#include "objects/register_objects.h"
#include "player/register_player.h"
#include "puzzles/register_puzzles.h"

namespace grapnel {

// Fills a registry with the engine's built-in component classes, the sample Beacon and the classes
// of each gameplay group, one call per group. The `classes` listing is printed from a registry
// filled here, and dump names are checked against the global one, so a new group needs its call
// added.
void RegisterGameClasses(ClassRegistry& registry) {
  RegisterBuiltinClasses(registry);
  registry.Register<Beacon>();
  RegisterPlayerClasses(registry);
  RegisterLevelClasses(registry);
  RegisterMusicClasses(registry);
  RegisterMenuClasses(registry);
  RegisterObjectClasses(registry);
  RegisterEnemyClasses(registry);
  RegisterBossClasses(registry);
  RegisterPuzzleClasses(registry);
}

}  // namespace grapnel
