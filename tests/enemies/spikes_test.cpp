// Spikes: the kill and its guards, breaking on contact, breaking by the hook, travelling, homing,
// burning out, lights by quality, the hook's hits passed to a boss, and particle hits.
#include <gtest/gtest.h>

#include "enemies/spikes.h"
#include "game/spike_boss.h"
#include "game/store_keys.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// A boss the spikes report to, counting the hits it is told of.
class BossProbe : public SpikeBoss {
  GRAPNEL_COMPONENT(BossProbe)
 public:
  // Each case loads its scene anew and adds its own probe, so the count starts at 0 every time.
  int hits = 0;
  void GetDamaged() override { ++hits; }
};
// Empty because the probe takes no fields from scene data; the test adds it by code.
void BossProbe::Describe(ClassBuilder<BossProbe>&) {}

/// A spike at (x, 0) on a holder (its Parent), with a 0.3 trigger box and `fields` on its Spikes;
/// "Shards" is its destroy effect, "Boss" a chapter 3 boss, "Lamp" a light.
std::string SpikeScene(float x, const std::string& fields) {
  // The result is three scene objects without enclosing brackets, ready to stand in a list.
  // `fields` needs no leading comma, and an empty one adds none, so the JSON stays valid. The
  // spike has no position of its own and so sits on its holder. The null in LightsToEnd makes
  // every test here also cover a list with an empty entry.
  return R"({"id": "spikeHolder", "name": "Holder", "position": [)" + std::to_string(x) + R"(, 0], "children": [
      {"id": "spike", "name": "Spike", "components": [
        {"class": "BoxArea", "size": [0.3, 0.3], "isTrigger": true},
        {"class": "Spikes", "Parent": "#spikeHolder", "destroyEffect": "#shards", "man": "#boss", "LightsToEnd": ["#lamp", null])" +
         (fields.empty() ? "" : ", " + fields) + R"(}]},
      {"id": "lamp", "name": "Lamp"}]},
    {"id": "shards", "name": "Shards", "active": false},
    {"id": "boss", "name": "Boss", "position": [40, 40]})";
}

class SpikesTest : public ObjectSceneTest {
 protected:
  void LoadSpike(float x, const std::string& fields) {
    LoadWith(SpikeScene(x, fields));
    // Both handles are fetched again after each load, because those of the previous scene no
    // longer apply.
    holder = &Obj("Holder");
    spike = &Get<Spikes>("Holder/Spike");
  }
  /// Clones of an effect the scene holds (inactive) as the original.
  int Spawned(const std::string& name) { return CountLive(name) - 1; }
  // A destroyed holder may show up either as an emptied Ref or as an object still present but
  // marked destroyed, so both are accepted.
  bool HolderGone() const { return !holder || holder->destroyed(); }
  Vec3 HolderAt() const { return holder->transform.position(); }

  // A Ref, since the tests ask about the holder after it may have gone. `spike` is a plain pointer
  // and must not be used once the spike has broken.
  Ref<SceneObject> holder;
  Spikes* spike = nullptr;
};

// Contact with the hero breaks the spike only when it kills him: in the "won" row the spike is
// breakable but `killed` is false, so the holder stays and no shards appear.
TEST_F(SpikesTest, KillsAHurtableHeroOnTouchAndABreakableOneBreaksOnHim) {
  struct Case {
    const char* what;
    void (*set)(Player&);
    bool breakable;
    bool killed;
  };
  const Case cases[] = {
      {"hurtable", [](Player&) {}, false, true},
      {"hurtable, breakable", [](Player&) {}, true, true},
      {"won", [](Player& p) { p.GameWon = true; }, true, false},
      {"protected", [](Player& p) { p.Damagable = false; }, true, false},
      {"invulnerable", [](Player& p) { p.Immoral = true; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadSpike(3, c.breakable ? R"("DestroyIfTouched": true)" : "");
    // Set after the load and before the move, so the guard is in place when the contact happens.
    c.set(*hero);
    MoveHero({3, 0, 0});
    EXPECT_EQ(hero->KillOnce, c.killed);
    EXPECT_EQ(HolderGone(), c.breakable && c.killed);
    EXPECT_EQ(Spawned("Shards"), c.breakable && c.killed ? 1 : 0);
  }
}

TEST_F(SpikesTest, ABreakableSpikeBreaksOnWallsOnceWithItsEffectAtItsParent) {
  LoadSpike(3, R"("DestroyIfTouched": true)");
  SceneObject* wall = scene().CreateObject("Wall");
  wall->AddComponent<BoxArea>()->size = {1, 1};
  SceneObject* other = scene().CreateObject("Wall2");
  other->AddComponent<BoxArea>()->size = {1, 1};
  // Placed without running a step; the MoveTo below then brings both walls into contact together.
  // Each is 1 high, so they cover y -0.1 to 0.9 and -0.9 to 0.1, and both overlap the spike's
  // -0.15 to 0.15.
  wall->transform.SetPosition({3, 0.4f, 0});
  MoveTo(*other, {3, -0.4f, 0});
  EXPECT_TRUE(HolderGone());
  EXPECT_EQ(Spawned("Shards"), 1) << "two walls in one step break it once";
  EXPECT_FALSE(hero->KillOnce);
}

TEST_F(SpikesTest, TheHookBreaksOnlyASpikeMadeForIt) {
  for (bool by_hook : {false, true}) {
    SCOPED_TRACE(by_hook ? "DestroyByHook" : "sturdy");
    LoadSpike(3, by_hook ? R"("DestroyByHook": true)" : "");
    hero->HookAudioDestroy = scene().CreateTemplate("HookCrack");
    hook->SetActive(true);
    MoveTo(*hook, {3, 0, 0});
    EXPECT_EQ(HolderGone(), by_hook);
    EXPECT_EQ(Spawned("Shards"), by_hook ? 1 : 0);
    // Compared without subtracting one, unlike the shards: a template is not counted as live,
    // while an inactive scene original is.
    EXPECT_EQ(CountLive("HookCrack"), by_hook ? 1 : 0);
    EXPECT_FALSE(hero->KillOnce) << "the hook is not the hero";
  }
}

TEST_F(SpikesTest, TravelsAlongItsParentsRightAxisAndHomesInOnTheHero) {
  struct Case {
    const char* fields;
    Vec3 after_one_second;
  };
  // In the third row the holder climbs 2 while homing pulls it 2 toward the origin. Around the
  // midpoint, near (7, 1), that pull points down by about 1/7, which takes roughly 0.25 off the
  // climb.
  const Case cases[] = {
      {R"("MoveIt": true, "Speed": 2)", {8, 2, 0}},        // the holder is turned 90 degrees: right is up
      {R"("TargetPlayer": true, "Speed": 2)", {6, 0, 0}},  // toward the hero at the origin
      {R"("MoveIt": true, "TargetPlayer": true, "Speed": 2)", {6, 1.75f, 0}},  // homing pulls it down a little
      {R"("Speed": 2)", {8, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadSpike(8, c.fields);
    holder->transform.SetRotation(90);
    Seconds(1);
    EXPECT_NEAR(HolderAt().x, c.after_one_second.x, 0.2f);
    // The tolerance must stay below 0.25, or a climb to 2 without homing would pass for the 1.75
    // of the combined row.
    EXPECT_NEAR(HolderAt().y, c.after_one_second.y, 0.2f);
  }
}

TEST_F(SpikesTest, BurnsOutAfterItsTimeWithItsEffect) {
  LoadSpike(8, R"("TimeToDestroy": 1)");
  // Taken while the spike is alive, because its object is expected to be gone at the second check,
  // 1.1 s in.
  Ref<SceneObject> own = &spike->object();
  Seconds(0.9f);
  EXPECT_TRUE(own && !own->destroyed());
  Seconds(0.2f);
  EXPECT_TRUE(!own || own->destroyed());
  EXPECT_EQ(Spawned("Shards"), 1);
  EXPECT_FALSE(HolderGone()) << "its own object burns out, not its holder";
}

// Builds the engine by hand instead of through LoadSpike, since the quality has to be in the store
// before the scene loads.
TEST_F(SpikesTest, KeepsItsLightsOnlyAtHighQuality) {
  for (int quality : {0, 1, 2}) {
    SCOPED_TRACE(quality);
    RegisterObjectClasses(ClassRegistry::Global());
    RegisterEnemyClasses(ClassRegistry::Global());
    HeroOptions options;
    options.extra_objects = SpikeScene(8, R"("HaveLight": true)");
    // The store is written before the scene starts, as the settings menu would have.
    RegisterAllClasses();
    EngineOptions eo;
    eo.asset_dir = GRAPNEL_ASSET_DIR;
    // Replaces the engine of the previous round, so nothing obtained from that one may be kept
    // across rounds.
    engine_ = std::make_unique<Engine>(eo);
    engine_->app.browser_enabled = false;
    engine_->store().SetInt(kQualityKey, quality);
    std::string error;
    ASSERT_TRUE(engine_->loader().LoadSceneText("HeroTest", HeroScene(options), "hero_test", &error)) << error;
    // Gives the spike one frame to act on its lights before the lamp is read.
    Frames(1);
    EXPECT_EQ(Obj("Holder/Lamp").active_self(), quality == 2);
  }
}

// The three rows change one condition at a time: a boss spike with a moving hook counts one hit,
// and taking away either the motion or `forBoss` leaves zero.
TEST_F(SpikesTest, AMovingHookHitOnABossSpikeDamagesTheBoss) {
  struct Case {
    bool for_boss;
    bool hook_still;
    int hits;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "forBoss " << c.for_boss << " still " << c.hook_still);
    LoadSpike(3, c.for_boss ? R"("forBoss": true)" : "");
    // Added to the object that the spike's `man` names, before the hook arrives.
    auto* boss = Obj("Boss").AddComponent<BossProbe>();
    hero->HookStoppedNow = c.hook_still;
    hook->SetActive(true);
    MoveTo(*hook, {3, 0, 0});
    EXPECT_EQ(boss->hits, c.hits);
  }
}

TEST_F(SpikesTest, ItsParticlesKillTheHeroTheyHit) {
  LoadSpike(8, "");
  // The crate goes first, because KillOnce would already be set if the hero were hit before it.
  // The spike stands at x = 8, so touch plays no part.
  spike->OnParticleHit(*scene().CreateObject("Crate"));
  EXPECT_FALSE(hero->KillOnce);
  spike->OnParticleHit(hero->object());
  EXPECT_TRUE(hero->KillOnce);
}

}  // namespace
}  // namespace grapnel::testing
