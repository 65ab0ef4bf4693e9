// Small level objects with the real engine: SpriteChange's picture cycle (its first change at once,
// the second on the first frame, then one every Wait seconds) and its still cases, and the
// AnimationTriggerManager sound that an animation event plays, through the shipped templates.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "objects/animation_trigger_manager.h"
#include "objects/sprite_change.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// Every template once, a bell with its sound taken away, and picture swaps with missing data.
const char* kSmallObjects = R"(
  {"template": "WallTorch", "name": "WallTorch", "position": [-20, 5]},
  {"template": "Banner", "name": "Banner", "position": [-22, 5]},
  {"template": "ChimeBell", "name": "ChimeBell", "position": [-24, 8]},
  {"template": "ChimeBell", "name": "SilentBell", "position": [-26, 8],
   "components": [{"class": "AnimationTriggerManager", "Audio1": null}]},
  {"id": "three", "name": "Three", "position": [20, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#three", "Sprites": ["a", "b", "c"], "Wait": 0.5}]},
  {"id": "one", "name": "One", "position": [22, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#one", "Sprites": ["a"], "Wait": 0.5}]},
  {"id": "off", "name": "Off", "position": [24, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": false, "TheSprite": "#off", "Sprites": ["a", "b"], "Wait": 0.5}]},
  {"id": "empty", "name": "Empty", "position": [26, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#empty", "Sprites": [], "Wait": 0.5}]},
  {"name": "NoRenderer", "position": [28, 5], "components": [
     {"class": "SpriteChange", "ChangeSprite": true, "Sprites": ["a", "b"], "Wait": 0.5}]},
  {"id": "past", "name": "PastTheEnd", "position": [30, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#past", "Sprites": ["a", "b"], "Wait": 0.5, "count": 7}]},
  {"id": "neg", "name": "BelowZero", "position": [32, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#neg", "Sprites": ["a", "b"], "Wait": 0.5, "count": -3}]},
  {"id": "fast", "name": "EveryFrame", "position": [34, 5], "components": [
     {"class": "SpriteRenderer", "picture": "wall"},
     {"class": "SpriteChange", "ChangeSprite": true, "TheSprite": "#fast", "Sprites": ["a", "b"], "Wait": 0}]}
)";

class SmallObjectsTest : public ObjectSceneTest {
 protected:
  void SetUp() override { LoadWith(kSmallObjects); }
  std::string PictureOf(const std::string& name) { return Get<SpriteRenderer>(name).picture; }
  int CountOf(const std::string& name) { return Get<SpriteChange>(name).count; }
};

TEST_F(SmallObjectsTest, PicturesCycleInOrderEveryWaitStartingWithTheSecond) {
  // Level start showed "a"; the repeating call's first run, on the first frame, shows "b" already.
  EXPECT_EQ(PictureOf("Three"), "a");
  EXPECT_EQ(CountOf("Three"), 1);
  Frames(1);
  EXPECT_EQ(PictureOf("Three"), "b");
  EXPECT_EQ(CountOf("Three"), 2);
  // Then one change every 0.5 s, back to the first after the last.
  const struct { float wait; const char* picture; int count; } steps[] = {
      {0.45f, "b", 2}, {0.1f, "c", 0}, {0.5f, "a", 1}, {0.5f, "b", 2}};
  for (const auto& s : steps) {
    Seconds(s.wait);
    EXPECT_EQ(PictureOf("Three"), s.picture);
    EXPECT_EQ(CountOf("Three"), s.count);
  }
}

TEST_F(SmallObjectsTest, OnePictureOffOrMissingDataChangesNothing) {
  Seconds(1.6f);
  EXPECT_EQ(PictureOf("One"), "a") << "a single picture keeps showing";
  EXPECT_EQ(CountOf("One"), 0);
  EXPECT_EQ(PictureOf("Off"), "wall") << "cycling off keeps the scene's picture";
  EXPECT_EQ(CountOf("Off"), 0);
  EXPECT_FALSE(Get<SpriteChange>("Off").IsInvoking("DoSpriteChange"));
  EXPECT_EQ(PictureOf("Empty"), "wall") << "no pictures: skipped";
  EXPECT_EQ(CountOf("NoRenderer"), 0) << "no renderer: skipped";
}

TEST_F(SmallObjectsTest, ACountOutsideTheListStartsOverAndNoWaitChangesEveryFrame) {
  for (const char* name : {"PastTheEnd", "BelowZero"}) {
    EXPECT_EQ(PictureOf(name), "a") << name;
    EXPECT_EQ(CountOf(name), 1) << name;
  }
  for (const char* picture : {"b", "a", "b"}) {
    Frames(1);
    EXPECT_EQ(PictureOf("EveryFrame"), picture);
  }
}

TEST_F(SmallObjectsTest, TorchAndBannerTemplatesShowEachOfTheirPictures) {
  const struct { const char* name; float seconds; std::vector<std::string> pictures; } cases[] = {
      {"WallTorch", 0.5f, {"torch_1", "torch_2", "torch_3"}},
      {"Banner", 1.3f, {"banner_1", "banner_2"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> seen;
    for (int i = 0; i < static_cast<int>(c.seconds / kFrame); ++i) {
      Frames(1);
      seen.insert(PictureOf(c.name));
    }
    EXPECT_EQ(seen, std::set<std::string>(c.pictures.begin(), c.pictures.end()));
  }
}

TEST_F(SmallObjectsTest, BellRingsAtItsSwingsEventAndASilentBellJustSwings) {
  AudioSource& chime = Get<AudioSource>("ChimeBell");
  Seconds(0.95f);
  EXPECT_FALSE(chime.IsPlaying());
  Seconds(0.1f);  // the event at 1 s of the 4 s swing
  EXPECT_TRUE(chime.IsPlaying());
  EXPECT_LT(chime.time(), 0.1);
  Seconds(2);
  EXPECT_FALSE(chime.IsPlaying()) << "the chime is shorter than a swing";
  Seconds(2);  // 5.05 s: the next loop's event
  EXPECT_TRUE(chime.IsPlaying());
  EXPECT_LT(chime.time(), 0.1);

  // Without Audio1 the event plays nothing, and the bell still swings.
  EXPECT_FALSE(Get<AudioSource>("SilentBell").IsPlaying());
  EXPECT_NE(Obj("SilentBell").transform.rotation(), 0);
}

}  // namespace
}  // namespace grapnel::testing
