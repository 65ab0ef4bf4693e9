// Fixture for the level-object and enemy tests: the hero scene (real Player, Hook and Manager)
// with the objects and enemy classes registered, extra objects beside the hero, and helpers to
// move things into trigger areas and let time pass.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "enemies/register_enemies.h"
#include "objects/register_objects.h"
#include "platform/scene.h"
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {

class ObjectSceneTest : public HeroTest {
 protected:
  /// Loads the hero scene with `objects` (JSON object texts joined by commas) beside the hero.
  void LoadWith(const std::string& objects, HeroOptions options = {}) {
    RegisterObjectClasses(ClassRegistry::Global());
    RegisterEnemyClasses(ClassRegistry::Global());
    options.extra_objects = objects;
    Load(options);
  }

  /// An object by name or path, inactive ones included; fails the test when missing.
  SceneObject& Obj(const std::string& path) {
    SceneObject* o = scene().FindIncludingInactive(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  /// Puts an object somewhere and lets physics see it (a few frames, several physics steps).
  void MoveTo(SceneObject& o, Vec3 position, int frames = 3) {
    o.transform.SetPosition(position);
    Frames(frames);
  }
  void MoveHero(Vec3 position, int frames = 3) { MoveTo(hero->object(), position, frames); }

  /// Live (not destroyed, not template) objects with this name.
  int CountLive(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && !o->destroyed() && !o->dormant();
    return n;
  }
};

}  // namespace grapnel::testing
