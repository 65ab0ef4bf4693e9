// A code-built scene that shows most of the game's pictures, text, UI and particles at once.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {

// Fills an engine's scene from code alone. Three small builders each create an object, attach the
// components that draw it and return the main one, so the caller can go on to turn, mirror, colour
// or extend it. BuildDemoScene uses them first for world sprites, placed in world units around the
// camera, and then for a canvas whose children are placed by anchors on their parents. A parent
// must be created before its children, and Begin comes last, when everything is in place.
inline SpriteRenderer* AddSprite(Scene& scene, const char* picture, Vec2 at, Vec2 size, int order = 0,
                                 SceneObject* parent = nullptr) {
  SceneObject* o = scene.CreateObject(picture, parent);
  // Position is set in world space after the parent is given, so `at` is a world point for a child
  // too: the backdrop hangs under a camera at z -10 and still lands at z 0.
  o->transform.SetPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->picture = picture;
  s->size = size;
  s->sorting_order = order;
  return s;
}

// One point serves as both anchors and the pivot, so `pos` is the offset from that point of the
// parent to the same point of this rect. With anchor {1, 1} and pos {-16, -16}, the top right
// corner lies 16 units left of and below the parent's top right corner. The size is fixed and does
// not follow the parent.
inline UiRect* AddUi(Scene& scene, SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto* r = o->AddComponent<UiRect>();
  r->anchor_min = r->anchor_max = r->pivot = anchor;
  r->anchored_position = pos;
  r->size_delta = size;
  return r;
}

// The anchors span the whole parent and size_delta adds nothing, so the text box is as big as its
// parent: inside the 100 by 44 "Time" rect it is 100 by 44 as well. To move or resize the text,
// change the parent.
inline UiText* AddUiText(Scene& scene, SceneObject* parent, const char* text, float size, const char* align = "center") {
  SceneObject* o = scene.CreateObject(std::string("Text ") + text, parent);
  auto* r = o->AddComponent<UiRect>();
  r->anchor_min = {0, 0};
  r->anchor_max = {1, 1};
  r->size_delta = {0, 0};
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->font_size = size;
  t->alignment = align;
  return t;
}

/// The meadow chapter: backdrop, ground, a wall, the hero, the seven friends (one in a cage),
/// enemies, level objects, a label, particles, and a HUD with hearts, clock, buttons and a slider.
/// The main button is returned through `play` for pointer tests.
inline void BuildDemoScene(Engine& engine, Button** play = nullptr) {
  Scene& scene = engine.scene();
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographic_size = 5.5f;
  // Orthographic size is half the view's height, so 5.5 shows 11 units, and at 16:9 the width is
  // 11 * 16 / 9, about 19.6: the backdrop just covers the view. A larger camera size needs a
  // larger backdrop. Order -100 puts it behind the rest.
  AddSprite(scene, "background_c1", {0, 0}, {11 * 16.0f / 9, 11}, -100, cam);

  // The ground is 2 high around y -4.5, so its top is at -3.5. The wall starts there and reaches
  // 3.5, where its top piece begins; objects on the ground have their centre about half their
  // height above -3.5.
  AddSprite(scene, "floor_c1", {0, -4.5f}, {20, 2}, -10);
  AddSprite(scene, "wall_c1", {-9, 0}, {2, 7}, -10);
  AddSprite(scene, "wall_top_c1", {-9, 4}, {2, 1}, -10);
  AddSprite(scene, "platformer", {2.5f, 0.5f}, {3, 0.6f}, 1);
  AddSprite(scene, "rotater", {-2, 3}, {1.2f, 1.2f}, 2);
  // Each link lies 0.22 left of and 0.3 below the one before, so the five run from (-2.8, 2.35)
  // down to (-3.68, 1.15), away from the hook head.
  for (int i = 0; i < 5; ++i) AddSprite(scene, "chain_link", {-2.8f - i * 0.22f, 2.35f - i * 0.3f}, {0.18f, 0.27f}, 3)->transform().SetRotation(36);
  AddSprite(scene, "hook_head", {-2.55f, 2.62f}, {0.45f, 0.45f}, 4)->transform().SetRotation(36);
  SpriteRenderer* hero = AddSprite(scene, "hero", {-4, -3}, {1.2f, 1.2f}, 5);
  (void)hero;
  const char* friends[] = {"friend_0", "friend_1", "friend_2", "friend_3", "friend_4", "friend_5", "friend_6"};
  // The row runs from x -4.6 to -4.6 + 6 * 1.25 = 2.9. The bound must match the length of the
  // array.
  for (int i = 0; i < 7; ++i) AddSprite(scene, friends[i], {-4.6f + i * 1.25f, 3.3f}, {1, 1}, 5);
  AddSprite(scene, "friend_2", {5.5f, -3.05f}, {1, 1}, 5);
  // Order 6 draws the cage over the friend at order 5; with equal orders the bars might end up
  // behind.
  AddSprite(scene, "jail", {5.5f, -2.95f}, {1.5f, 1.5f}, 6);
  // A negative x scale mirrors the picture, so the walker faces the other way.
  AddSprite(scene, "enemy_walker", {0.5f, -3.1f}, {1, 1}, 5)->transform().SetLocalScale({-1, 1, 1});
  AddSprite(scene, "pursuer", {3, 2.2f}, {1.1f, 1.1f}, 5);
  AddSprite(scene, "portal", {-6.5f, -2.5f}, {1, 2}, 4);
  AddSprite(scene, "exit_gate_open", {8, -2.3f}, {1.5f, 2.4f}, 4);
  AddSprite(scene, "lever_on", {-1.5f, -3.2f}, {0.8f, 0.8f}, 4);
  AddSprite(scene, "plate", {2.3f, -3.37f}, {1, 0.37f}, 4);
  AddSprite(scene, "key", {2.5f, 1.3f}, {0.8f, 0.4f}, 6);
  const char* goods[] = {"coin", "coin", "coin", "food_apple", "food_cherry", "food_cake", "food_cheese"};
  for (int i = 0; i < 7; ++i) AddSprite(scene, goods[i], {-0.5f + i * 0.7f, -1.2f}, {0.55f, 0.55f}, 4);

  SceneObject* label = scene.CreateObject("Label");
  label->transform.SetPosition({2.5f, 1.8f, 0});
  auto* t = label->AddComponent<TextLabel>();
  t->text = "Meadow 1-1";
  t->font_size = 0.45f;
  t->alignment = "center";
  t->sorting_order = 10;

  SceneObject* sparks = scene.CreateObject("Sparks");
  sparks->transform.SetPosition({8, -1.2f, 0});
  auto* p = sparks->AddComponent<ParticleEffect>();
  p->rate = 40;
  p->speed = 1.5f;
  p->spread = 360;
  p->lifetime = 1.2f;
  p->start_size = 0.18f;
  p->start_color = {1, 0.9f, 0.4f, 1};
  // Alpha goes from 1 to 0, so sparks fade out instead of vanishing at full strength.
  p->end_color = {1, 0.5f, 0.2f, 0};

  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  UiRect* panel = AddUi(scene, canvas, "Hud", {0, 1}, {16, -16}, {330, 76});
  panel->object().AddComponent<UiImage>()->picture = "ui_panel";
  // The row is measured from the panel's left edge: hearts start at 14, 60 and 106 and end at 150,
  // the clock takes 170 to 214 and the time 222 to 322, all within the width of 330.
  for (int i = 0; i < 3; ++i) {
    UiRect* h = AddUi(scene, &panel->object(), "Heart", {0, 0.5f}, {14 + i * 46.0f, 0}, {44, 44});
    h->object().AddComponent<UiImage>()->picture = i < 2 ? "heart" : "heart_empty";
  }
  UiRect* clock = AddUi(scene, &panel->object(), "Clock", {0, 0.5f}, {170, 0}, {44, 44});
  clock->object().AddComponent<UiImage>()->picture = "clock";
  UiRect* time = AddUi(scene, &panel->object(), "Time", {0, 0.5f}, {222, 0}, {100, 44});
  AddUiText(scene, &time->object(), "1:23", 30, "left")->color = {1, 0.95f, 0.85f, 1};

  UiRect* pause = AddUi(scene, canvas, "Pause", {1, 1}, {-16, -16}, {72, 72});
  pause->object().AddComponent<UiImage>()->picture = "ui_button_round";
  pause->object().AddComponent<Button>();
  UiRect* icon = AddUi(scene, &pause->object(), "Icon", {0.5f, 0.5f}, {0, 3}, {40, 40});
  icon->object().AddComponent<UiImage>()->picture = "icon_pause";

  UiRect* go = AddUi(scene, canvas, "Play", {1, 0}, {-24, 24}, {220, 76});
  go->object().AddComponent<UiImage>()->picture = "ui_button";
  Button* button = go->object().AddComponent<Button>();
  AddUiText(scene, &go->object(), "Play", 34)->color = {0.35f, 0.16f, 0.05f, 1};
  if (play) *play = button;

  // Measured from the right edge, Play covers 24 to 244, so an offset of 260 leaves a gap of 16
  // between the two buttons.
  UiRect* locked = AddUi(scene, canvas, "Locked", {1, 0}, {-260, 24}, {220, 76});
  locked->object().AddComponent<UiImage>()->picture = "ui_button";
  locked->object().AddComponent<Button>()->interactable = false;
  AddUiText(scene, &locked->object(), "Revive", 34)->color = {0.35f, 0.16f, 0.05f, 1};

  UiRect* track = AddUi(scene, canvas, "Volume", {0, 0}, {24, 40}, {300, 26});
  track->object().AddComponent<UiImage>()->picture = "ui_slider_track";
  auto* slider = track->object().AddComponent<Slider>();
  UiRect* fill = AddUi(scene, &track->object(), "Fill", {0, 0.5f}, {0, 0}, {0, 26});
  // Only the right anchor moves, so the anchors carry the width and size_delta.x stays 0: half of
  // the 300 wide track gives 150. The height of 26 still comes from size_delta.
  fill->anchor_max = {0.5f, 0.5f};
  fill->object().AddComponent<UiImage>()->picture = "ui_slider_fill";
  UiRect* knob = AddUi(scene, &track->object(), "Knob", {0.5f, 0.5f}, {0, 0}, {44, 44});
  knob->object().AddComponent<UiImage>()->picture = "ui_slider_knob";
  slider->fill_rect = fill;
  slider->handle_rect = knob;
  slider->value = 0.7f;
  scene.Begin("Demo");
}

}  // namespace grapnel::testing
