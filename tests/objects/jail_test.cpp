// The jail: a carried key unlocks it bar by bar over three seconds; later keys do nothing.
#include <gtest/gtest.h>

#include "objects/jail.h"
#include "platform/audio/audio_source.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr Vec3 kKeyPos{5, 0, 0};
/// Where the hero stands so that the key he carries (0.75 above him) is inside the cage.
constexpr Vec3 kAtJail{10, -0.5f, 0};

const char* kJailObjects = R"(
  {"template": "Jail", "name": "Jail", "position": [10, 0]},
  {"template": "JailKey", "position": [5, 0]},
  {"name": "Spare", "position": [20, 0], "children": [{"template": "JailKey"}]},
  {"name": "Music", "components": [{"class": "AudioSource", "clip": "music_level", "loop": true}]}
)";

class JailTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kJailObjects);
    jail = &Get<Jail>("Jail");
    music = &Get<AudioSource>("Music");
    music->Play();
    manager->Music = music;
    key = &Obj("Key");
  }
  /// Picks the key up and carries it into the cage; returns once the jail has taken it.
  void BringKey() {
    MoveHero(kKeyPos);
    ASSERT_EQ(key->transform.parent(), hero->KeyPoint.get()) << "the hero carries the key";
    hero->transform().SetPosition(kAtJail);
    for (int i = 0; i < 10 && !jail->once; ++i) Frames(1);
    ASSERT_TRUE(jail->once);
  }
  bool Shown(const char* path) { return Obj(path).active_in_hierarchy(); }

  Jail* jail = nullptr;
  AudioSource* music = nullptr;
  Ref<SceneObject> key;
};

TEST_F(JailTest, CarriedKeyUnlocksLockThenBarsASecondApartThenFreesTheFriend) {
  EXPECT_TRUE(Shown("Jail/Cage/Bar2")) << "the second bar shows from the level start";
  BringKey();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(Get<AudioSource>("Jail").IsPlaying()) << "unlock sound";
  EXPECT_TRUE(hero->GameWon);
  EXPECT_FALSE(Shown("Jail/Cage/Lock"));
  EXPECT_TRUE(Shown("Jail/Cage/Bar1"));
  Frames(1);
  EXPECT_FALSE(key) << "the key is used up";

  Seconds(0.9f);
  EXPECT_TRUE(Shown("Jail/Cage/Bar1"));
  Seconds(0.2f);
  EXPECT_FALSE(Shown("Jail/Cage/Bar1"));
  EXPECT_TRUE(Shown("Jail/Cage/Bar2"));
  Seconds(1.0f);
  EXPECT_FALSE(Shown("Jail/Cage/Bar2"));
  EXPECT_TRUE(Shown("Jail/Cage"));

  SceneObject& friend_ = Obj("Jail/Cage/Friend");
  const Vec3 friend_place = friend_.transform.position();
  Seconds(1.0f);
  EXPECT_FALSE(Shown("Jail/Cage"));
  EXPECT_EQ(friend_.transform.parent(), nullptr);
  EXPECT_TRUE(friend_.active_in_hierarchy()) << "the freed friend stays when the cage goes";
  EXPECT_TRUE(SamePosition(friend_.transform.position(), friend_place));
  EXPECT_TRUE(manager->UnlockNextLevelOnlyOnce) << "the hero's win routine ran";
}

TEST_F(JailTest, SecondKeyTouchingAnOpenedJailIsLeftAlone) {
  BringKey();
  Seconds(0.5f);
  Ref<SceneObject> spare = &Obj("Spare/Key");
  MoveTo(*spare, {10, 0, 0});
  Frames(2);
  ASSERT_TRUE(spare);
  EXPECT_FALSE(spare->destroyed());

  // The unlock keeps the first key's timing.
  Seconds(2.45f);
  EXPECT_FALSE(Shown("Jail/Cage"));
}

TEST_F(JailTest, OtherBodiesOpenNothing) {
  MoveHero({10, 0, 0});
  Frames(5);
  EXPECT_FALSE(jail->once);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(hero->GameWon);
}

}  // namespace
}  // namespace grapnel::testing
