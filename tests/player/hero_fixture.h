// Small scenes for the hero's tests: a hero with a hook and N chain links, an optional level
// manager, and helpers to tap, hold and step frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_classes.h"
#include "level/manager.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "player/animal_talker.h"
#include "player/hook.h"
#include "player/player.h"

namespace grapnel::testing {

// Length of one test frame. Waits are whole multiples of it, so two moments less than a frame
// apart cannot be told apart.
inline constexpr float kFrame = 1.0f / 60.0f;

// Each field has a default, so a test names only what it changes, as in Load({.with_manager =
// false}).
struct HeroOptions {
  // Zero gives an empty "Chains" list, and the scene text stays valid.
  int links = 5;
  float doubler = 0.5f;
  // False leaves out the Manager together with its buttons, texts and death screen, and Load then
  // sets `manager` to null, so such a test must not use it.
  bool with_manager = true;
  /// Input open from the start (as after the opening line).
  bool input_open = true;
  /// The hero's hit box and contact area (without them only the arrival ends a pull).
  bool hero_areas = true;
  /// Extra root objects, as JSON object texts joined by commas.
  std::string extra_objects = "";
};

// The registry is global and outlives each engine, so the static's initialiser registers the
// classes once per process and later calls do nothing. It has to run before a scene is loaded,
// since the scene text refers to classes by name.
inline void RegisterAllClasses() {
  // Every game class: the shipped templates the tests load carry components of all folders.
  static bool done = [] {
    RegisterGameClasses(ClassRegistry::Global());
    return true;
  }();
  (void)done;
}

/// The friend lines every fixture talker holds: "start0", "end0", "angry0", "puzzle0", ...
inline std::string TalkerLines(const char* prefix) {
  // Returns a JSON array of seven strings, one for each friend id 0 to 6: "end" gives
  // ["end0","end1", ... ,"end6"]. The prefix is pasted in without escaping, so it must not contain
  // quotes or backslashes.
  std::string out = "[";
  for (int i = 0; i < 7; ++i) out += std::string(i ? "," : "") + "\"" + prefix + std::to_string(i) + "\"";
  return out + "]";
}

// Pastes the scene together as JSON text, in which "#id" refers to the object with that id. The
// optional manager and link pieces end in a comma because the hero always follows them; the extra
// objects come last and get their comma in front. Keep to this when adding a piece, or the text
// stops being valid JSON for some options.
inline std::string HeroScene(const HeroOptions& o) {
  std::string links, link_refs;
  for (int i = 0; i < o.links; ++i) {
    // Links start inactive, so ActiveLinks() counts just those that have been switched on since
    // the load.
    links += R"({"id": "link)" + std::to_string(i) + R"(", "name": "Link)" + std::to_string(i) + R"(", "active": false},)";
    // The references sit alone inside "Chains", so here the comma goes between entries: two links
    // give "#link0","#link1". Their order is the order of hero->Chains.
    link_refs += std::string(i ? "," : "") + "\"#link" + std::to_string(i) + "\"";
  }
  std::string manager;
  if (o.with_manager) {
    // The start states matter to tests that look for a change: the skip and revive buttons begin
    // active, the pull button and the death screen inactive.
    manager = R"(
    {"id": "manager", "name": "Manager", "components": [{"class": "Manager", "Playerr": "#hero",
      "pullButton": "#pull", "SkipButton": "#skip", "PuzzleSkipButton": "#pskip", "MoreAbility": "#more",
      "FreeButton": "#freeButton", "FreeTxt": "#freeTxt", "FreeReviveButton": "#reviveButton",
      "FreeReviveTxt": "#reviveTxt", "DeathScreen": "#deathScreen", "LiveDisplay": "#lives"}]},
    {"id": "pull", "name": "Pull", "active": false},
    {"id": "skip", "name": "Skip", "active": true},
    {"id": "pskip", "name": "PuzzleSkip", "active": false},
    {"id": "more", "name": "MoreAbility", "active": false},
    {"id": "freeButton", "name": "FreeButton", "active": false},
    {"id": "freeTxt", "name": "FreeTxt", "active": false},
    {"id": "reviveButton", "name": "ReviveButton", "active": true},
    {"id": "reviveTxt", "name": "ReviveTxt", "active": true},
    {"id": "deathScreen", "name": "DeathScreen", "active": false},
    {"id": "lives", "name": "Lives", "components": [{"class": "UiText"}]},)";
  }
  // The hook and the links are root objects, not children of the hero, so hiding the hero does not
  // hide them by itself. The hero's trigger box (0.95) reaches 0.05 past his solid box (0.85) on
  // each side, so it meets things slightly earlier. The lists indexed by friend, such as
  // "Charcters", "Values" and "ButtonImages", have seven entries each; a new friend needs one in
  // each of them and in TalkerLines.
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": )" + TalkerLines("start") +
         R"(, "EndTalk": )" + TalkerLines("end") + R"(, "AnrgyTalk": )" + TalkerLines("angry") +
         R"(, "PuzzleDialouge": )" + TalkerLines("puzzle") + R"(}]},)" + manager + links + R"(
    {"id": "hero", "name": "Player", "tag": "Player", "components": [
       {"class": "Body", "type": "kinematic"},
       )" + std::string(o.hero_areas ? R"({"class": "BoxArea", "size": [0.85, 0.85]},
       {"class": "BoxArea", "size": [0.95, 0.95], "isTrigger": true},)" : "") + R"(
       {"class": "Player", "Hook": "#hook", "RecordPoint": "#record", "Rotater": "#rotater",
        "Chains": [)" + link_refs + R"(], "doubler": )" + std::to_string(o.doubler) + R"(,
        "SpriteHolder": "#holder", "Image": "#image", "dil": "#dil", "dil2": "#dil2", "KeyPoint": "#keyPoint",
        "hookSprite": "#hookSprite", "Values": [[1, 1], [1, 1], [1, 1], [1, 1], [1, 1], [1, 1], [1, 1]],
        "Charcters": ["friend_0", "friend_1", "friend_2", "friend_3", "friend_4", "friend_5", "friend_6"],
        "EndTalkOnPlayer": true, "AbilltyButton": "#abButton", "HaveAbTxt": "#abCount",
        "ButtonImages": ["#icon0", "#icon1", "#icon2", "#icon3", "#icon4", "#icon5", "#icon6"],
        "circleTrigger": "#circle", "HookKiller": "#hookKiller", "DeathAnimalImage": "#deathImage", "Tear": "#tear",
        "PointsOfArrows": ["#arrowPoint"], "Arrows": "#arrowTemplate",
        "AnimalUi": ["#page0", "#page1", "#page2", "#page3", "#page4", "#special", "#page6"],
        "NewAnimals": ["#new5", "#new6"], "MoreAnimalsButton": "#more5",
        "UnlockedSpecialAnimals": ["Unlock5", "Unlock6"]}],
     "children": [
       {"id": "holder", "name": "SpriteHolder", "children": [
         {"id": "image", "name": "Image", "components": [{"class": "SpriteRenderer"}]}]},
       {"id": "keyPoint", "name": "KeyPoint", "position": [0, 0.75]},
       {"id": "dil", "name": "dil", "components": [{"class": "TextLabel"}]},
       {"id": "dil2", "name": "dil2", "components": [{"class": "TextLabel"}]},
       {"id": "circle", "name": "Circle", "active": false, "components": [{"class": "Animator"}]},
       {"id": "arrowPoint", "name": "ArrowPoint", "position": [0, 1], "rotation": 30}]},
    {"id": "hook", "name": "Hook", "layer": 1, "active": false, "components": [
       {"class": "Body", "type": "kinematic"},
       {"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true},
       {"class": "Hook", "Parent": "#hook", "play": "#hero"}],
     "children": [
       {"id": "record", "name": "RecordPoint"},
       {"id": "hookSprite", "name": "HookSprite", "components": [{"class": "SpriteRenderer", "color": [0.5, 0.5, 0.5, 1]}]},
       {"id": "rotater", "name": "Rotater", "components": [{"class": "SpriteRenderer"}]},
       {"id": "hookKiller", "name": "HookKiller", "active": false}]},
    {"name": "Ui", "components": [{"class": "Canvas"}], "children": [
       {"id": "abButton", "name": "AbilityButton", "components": [{"class": "UiRect"}, {"class": "UiImage"}], "children": [
         {"id": "abCount", "name": "Count", "components": [{"class": "UiText"}]},
         {"id": "icon0", "name": "Icon0", "active": false}, {"id": "icon1", "name": "Icon1", "active": false},
         {"id": "icon2", "name": "Icon2", "active": false}, {"id": "icon3", "name": "Icon3", "active": false},
         {"id": "icon4", "name": "Icon4", "active": false}, {"id": "icon5", "name": "Icon5", "active": false},
         {"id": "icon6", "name": "Icon6", "active": false}]},
       {"id": "deathImage", "name": "DeathImage", "components": [{"class": "UiRect"}, {"class": "UiImage", "raycastTarget": false}], "children": [
         {"id": "tear", "name": "Tear", "components": [{"class": "UiRect"}, {"class": "UiImage", "raycastTarget": false}]}]},
       {"id": "page0", "name": "Page0"}, {"id": "page1", "name": "Page1"}, {"id": "page2", "name": "Page2"},
       {"id": "page3", "name": "Page3"}, {"id": "page4", "name": "Page4"},
       {"id": "special", "name": "Special", "active": false}, {"id": "page6", "name": "Page6", "active": false},
       {"id": "new5", "name": "New5", "active": false}, {"id": "new6", "name": "New6", "active": false},
       {"id": "more5", "name": "More5", "active": false}]},
    {"id": "arrowTemplate", "name": "Arrow", "active": false})" +
         (o.extra_objects.empty() ? "" : "," + o.extra_objects) + R"(
  ]})";
}

/// A running hero scene and input helpers. Every helper runs whole frames of 1/60 s.
class HeroTest : public ::testing::Test {
 protected:
  // Builds a fresh engine and scene, and may be called several times in one test, for instance in
  // a loop over cases. It is a void function because the ASSERT macros return from the function
  // they stand in, which a constructor does not allow.
  void Load(const HeroOptions& options = {}) {
    RegisterAllClasses();
    EngineOptions eo;
    eo.asset_dir = GRAPNEL_ASSET_DIR;
    // The new engine is constructed before the old one is destroyed by the assignment. Pointers
    // into the previous scene are dead from here on, including any a test kept for itself.
    engine_ = std::make_unique<Engine>(eo);
    engine_->app.browser_enabled = false;
    std::string error;
    ASSERT_TRUE(engine_->loader().LoadSceneText("HeroTest", HeroScene(options), "hero_test", &error)) << error;
    // The hero is reached through the static that loading the scene fills in, so this has to come
    // after LoadSceneText.
    hero = Player::ply.get();
    ASSERT_NE(hero, nullptr);
    // The hook's scene object, not its Hook component.
    hook = hero->Hook.get();
    manager = Manager::manage.get();
    if (!options.with_manager) manager = nullptr;
    // Set after loading, so it has the last word over what the hero did while starting. Despite
    // the name, true means that input is open.
    hero->WaitforStart = options.input_open;
  }

  // Valid only after Load; before it there is no engine to refer to.
  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  // Finds hidden objects too, and returns null once an object has been destroyed, which tests use
  // to check a removal.
  SceneObject* Find(const char* name) { return scene().FindIncludingInactive(name); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // BeginFrame comes first in each step. A press belongs between it and Frame, as in Tap, so
      // that the frame sees it.
      engine_->input.BeginFrame();
      engine_->Frame(kFrame);
    }
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not lose
  // one: 2.2 s gives 132 frames even if the division yields 131.9999. A wait shorter than 1/120 s
  // runs no frame at all.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // Converts the point once and presses nothing. The pointer keeps that screen place until the
  // next Point or Tap, even if the camera moves.
  void Point(Vec3 world) { engine_->input.pointer = Camera::Main(scene())->WorldToScreen(world); }
  /// One frame with the primary pointer pressed at a world point, then one with it released.
  void Tap(Vec3 world) {
    // Takes two frames, which count in a test's timing: 132 frames (2.2 s), a Tap and two more
    // frames make 136, just past the 135 of 2.25 s.
    Point(world);
    engine_->input.BeginFrame();
    engine_->input.PressPrimary();
    engine_->Frame(kFrame);
    engine_->input.BeginFrame();
    engine_->input.ReleasePrimary();
    engine_->Frame(kFrame);
  }
  /// One frame with the secondary button pressed (a pull command), then released.
  void PullCommand() {
    // Leaves the pointer where it was and, like Tap, uses up two frames.
    engine_->input.BeginFrame();
    engine_->input.PressSecondary();
    engine_->Frame(kFrame);
    engine_->input.BeginFrame();
    engine_->input.ReleaseSecondary();
    engine_->Frame(kFrame);
  }
  int ActiveLinks() const {
    int n = 0;
    // Adds 1 for a link that exists and is active; an empty reference adds 0 and is not followed.
    for (auto& l : hero->Chains) n += l && l->active_self();
    return n;
  }

  // Owns the scene and everything in it. The three pointers below only look into it and last until
  // the next Load or until their object is destroyed.
  std::unique_ptr<Engine> engine_;
  Player* hero = nullptr;
  SceneObject* hook = nullptr;
  Manager* manager = nullptr;
};

}  // namespace grapnel::testing
