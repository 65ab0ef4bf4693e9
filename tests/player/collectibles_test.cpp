// Collectibles: icons derived from the store at level start, food and coin pickups, the panels'
// four seconds, and the chapter item sets that unlock the special friends.
#include <initializer_list>
#include <string>

#include "game/store_keys.h"
#include "platform/store.h"
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {
namespace {

// The hero scene with two foods, two coins and chapter 3 and 4 item icons on a panel canvas
// (chapter 5 has no icons), and in the world two foods (one without an icon) and a coin.
constexpr const char* kUnlockFields = R"("UnlockedSpecialAnimals": ["Unlock5", "Unlock6"])";
// Swapped in for the kUnlockFields text inside the scene that HeroScene builds. It repeats the
// UnlockedSpecialAnimals entry because the replacement removes it together with the text it stands
// on. The "#..." values refer to the ids declared in kCollectibleObjects, so the two strings must
// be changed together.
constexpr const char* kCollectibleFields = R"("UnlockedSpecialAnimals": ["Unlock5", "Unlock6"],
  "FoodImagesHolder": "#foodPanel", "Chapter2Coin": "#coinPanel", "Chapter3Special": "#c3Panel",
  "Chapter4Special": "#c4Panel", "Chapter5Special": "#c5Panel",
  "FoodsImages": ["#apple", "#cake"], "Chapter2Coins": ["#coin1", "#coin2"],
  "Chapter3Items": ["#gem3a", "#gem3b"], "Chapter4Items": ["#gem4"], "Chapter5Items": [],
  "PickupEffect": "#sparkle", "Pickup": "#pickupSound")";

// The names carry meaning: a world pickup's name is the store key it sets and also the name of its
// icon, so "Apple" has an icon while "Pear" has none. The two coins start red and blue so that
// each one's own colour can be told from white. Food and item icons start grey, so a change to
// white or green shows up too. Gem3a and Gem3b start hidden but Gem4 starts visible, which covers
// both cases of level start correcting the scene.
constexpr const char* kCollectibleObjects = R"(
  {"name": "Panels", "components": [{"class": "Canvas"}], "children": [
    {"id": "foodPanel", "name": "FoodPanel", "active": false, "children": [
      {"id": "apple", "name": "Apple", "active": false, "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0.5, 0.5, 0.5, 1]}]},
      {"id": "cake", "name": "Cake", "active": false, "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0.5, 0.5, 0.5, 1]}]}]},
    {"id": "coinPanel", "name": "CoinPanel", "active": false, "children": [
      {"id": "coin1", "name": "Coin1", "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [1, 0, 0, 1]}]},
      {"id": "coin2", "name": "Coin2", "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0, 0, 1, 1]}]}]},
    {"id": "c3Panel", "name": "C3Panel", "active": false, "children": [
      {"id": "gem3a", "name": "Gem3a", "active": false, "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0.5, 0.5, 0.5, 1]}]},
      {"id": "gem3b", "name": "Gem3b", "active": false, "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0.5, 0.5, 0.5, 1]}]}]},
    {"id": "c4Panel", "name": "C4Panel", "active": false, "children": [
      {"id": "gem4", "name": "Gem4", "components": [{"class": "UiRect"}, {"class": "UiImage", "color": [0.5, 0.5, 0.5, 1]}]}]},
    {"id": "c5Panel", "name": "C5Panel", "active": false}]},
  {"name": "World", "children": [
    {"name": "Apple", "tag": "Food", "position": [3, 0], "components": [{"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true}]},
    {"name": "Pear", "tag": "Food", "position": [6, 0], "components": [{"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true}]},
    {"name": "Coin2", "tag": "Chapter2Coin", "position": [9, 0], "components": [{"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true}]}]},
  {"id": "sparkle", "name": "Sparkle", "active": false},
  {"id": "pickupSound", "name": "PickupSound", "components": [{"class": "AudioSource", "clip": "pickup"}]})";

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Builds its own engine instead of calling the base fixture's Load, because the store has to be
// filled before the scene is loaded. A test calls Start first; the helpers below it need the
// engine and the hero that it sets up.
class Collectibles : public HeroTest {
 protected:
  /// Starts the level with these keys already collected.
  void Start(std::initializer_list<const char*> held = {}) {
    // The class names in the scene text can only be resolved once the classes are registered, so
    // this comes before loading.
    RegisterAllClasses();
    EngineOptions eo;
    eo.asset_dir = GRAPNEL_ASSET_DIR;
    engine_ = std::make_unique<Engine>(eo);
    engine_->app.browser_enabled = false;
    // Written before the load, since the icons take their state from the store at level start. A
    // key set after LoadSceneText would not be reflected in them.
    for (const char* key : held) store().SetInt(key, 1);
    std::string text = HeroScene({.extra_objects = kCollectibleObjects});
    const auto at = text.find(kUnlockFields);
    // Stops here if HeroScene no longer contains the exact text of kUnlockFields. Without this
    // check replace would be given npos as its position and throw std::out_of_range.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(kUnlockFields).size(), kCollectibleFields);
    std::string error;
    ASSERT_TRUE(engine_->loader().LoadSceneText("Collect", text, "collect_test", &error)) << error;
    hero = Player::ply.get();
    manager = Manager::manage.get();
    ASSERT_NE(hero, nullptr);
    // Opens play directly, so the tests need not sit through the opening line.
    hero->WaitforStart = true;
  }

  Store& store() { return engine_->store(); }
  // Dereferences the result at once, so the path must name an existing object under Panels. Use
  // Pickup for objects that may be gone.
  SceneObject& Icon(const std::string& path) { return *Find(("Panels/" + path).c_str()); }
  Color Colour(const std::string& path) { return Icon(path).GetComponent<UiImage>()->color; }
  // Returns a pointer rather than a reference, because a null result is how the tests see that a
  // pickup was taken out of the world.
  SceneObject* Pickup(const char* name) { return Find((std::string("World/") + name).c_str()); }
  // Reads the object's own flag, not whether its parents are active. That is why an icon can count
  // as shown while its panel is still hidden.
  bool PanelShown(const char* name) { return Icon(name).active_self(); }
  // Counts the live objects named "Sparkle", which are the template and the effects made from it.
  // With one pickup taken there are two such objects and the result is 1.
  int Sparkles() {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == "Sparkle" && !o->destroyed();
    return n - 1;  // the template itself
  }
  // Jumps straight to the point, so nothing between the old and the new position is touched. The
  // three frames give the trigger contact time to be noticed and the taken object time to
  // disappear.
  void MoveHero(Vec3 p) {
    hero->transform().SetPosition(p);
    Frames(3);
  }
};

// Holds one of the two foods, one of the two chapter 3 items, the single chapter 4 item and one of
// the two coins, so held and missing icons can be compared within the same panel.
TEST_F(Collectibles, LevelStartShowsWhatTheStoreHolds) {
  Start({"Apple", "Gem3b", "Gem4", "Coin2"});
  // Foods: a held one is shown as the scene colours it, a missing one stays hidden but turns white.
  EXPECT_TRUE(Icon("FoodPanel/Apple").active_self());
  EXPECT_EQ(Colour("FoodPanel/Apple"), kGrey);
  EXPECT_FALSE(Icon("FoodPanel/Cake").active_self());
  EXPECT_EQ(Colour("FoodPanel/Cake"), kWhite);
  // Chapter items: held ones shown in white, missing ones hidden (even when the scene shows them).
  EXPECT_FALSE(Icon("C3Panel/Gem3a").active_self());
  EXPECT_TRUE(Icon("C3Panel/Gem3b").active_self());
  EXPECT_EQ(Colour("C3Panel/Gem3b"), kWhite);
  EXPECT_TRUE(Icon("C4Panel/Gem4").active_self());
  // Coins: the scene colours are kept for the collected ones, the others are white.
  ASSERT_EQ(hero->GetThem.size(), 5u);
  // The scene colours are saved by coin index, including that of Coin1, which is not held. They
  // have to be saved before the missing coins turn white, or the red would be lost for a later
  // pickup.
  EXPECT_EQ(hero->GetThem[0], kRed);
  EXPECT_EQ(hero->GetThem[1], kBlue);
  EXPECT_EQ(Colour("CoinPanel/Coin1"), kWhite);
  EXPECT_EQ(Colour("CoinPanel/Coin2"), kBlue);
  // No panel is shown until something is picked up.
  for (const char* panel : {"FoodPanel", "CoinPanel", "C3Panel", "C4Panel", "C5Panel"}) EXPECT_FALSE(PanelShown(panel));
}

// Apple lies at x = 3 and Pear at x = 6, so each move reaches exactly one food.
TEST_F(Collectibles, FoodPickupStoresShowsAndFlashesThePanelFourSecondsAfterTheFirst) {
  Start();
  MoveHero(Vec3(3, 0, 0));
  EXPECT_EQ(store().GetInt("Apple"), 1);
  EXPECT_EQ(Pickup("Apple"), nullptr);
  EXPECT_EQ(Sparkles(), 1);  // taken once, though both of the hero's areas touch it
  EXPECT_TRUE(hero->Pickup->IsPlaying());
  EXPECT_TRUE(PanelShown("FoodPanel"));
  EXPECT_TRUE(Icon("FoodPanel/Apple").active_self());
  // Green marks the food that was just taken, unlike the grey that a food held since level start
  // keeps.
  EXPECT_EQ(Colour("FoodPanel/Apple"), kGreen);
  EXPECT_FALSE(Icon("FoodPanel/Cake").active_self());

  // A food without an icon is still stored and flashes the panel; the panel hides 4 s after the
  // first pickup all the same.
  Seconds(2.0f);
  MoveHero(Vec3(6, 0, 0));
  EXPECT_EQ(store().GetInt("Pear"), 1);
  EXPECT_EQ(Pickup("Pear"), nullptr);
  EXPECT_EQ(Sparkles(), 2);
  Seconds(2.0f);  // about 4.1 s after the first pickup, 2 s after the second
  // If the second pickup restarted the count, the panel would still be visible here, with only 2
  // of its 4 seconds gone.
  EXPECT_FALSE(PanelShown("FoodPanel"));
}

// Coin2 is not held at the start, so its icon first turns white and must get its blue back from
// the colours saved at level start.
TEST_F(Collectibles, CoinPickupShowsCollectedCoinsInTheirOwnColour) {
  Start();
  EXPECT_EQ(Colour("CoinPanel/Coin2"), kWhite);
  MoveHero(Vec3(9, 0, 0));
  EXPECT_EQ(store().GetInt("Coin2"), 1);
  EXPECT_EQ(Pickup("Coin2"), nullptr);
  EXPECT_TRUE(PanelShown("CoinPanel"));
  EXPECT_EQ(Colour("CoinPanel/Coin2"), kBlue);
  EXPECT_EQ(Colour("CoinPanel/Coin1"), kWhite);
  // The frames run by MoveHero come on top of this, so the check falls just after the four
  // seconds.
  Seconds(4.05f);
  EXPECT_FALSE(PanelShown("CoinPanel"));
}

// Visits the food at x = 3 and the coin at x = 9. Both must stay in the world, unstored and with
// their panels hidden.
TEST_F(Collectibles, ImmoralTakesNoFoodOrCoin) {
  Start();
  hero->Immoral = true;
  MoveHero(Vec3(3, 0, 0));
  MoveHero(Vec3(9, 0, 0));
  EXPECT_NE(Pickup("Apple"), nullptr);
  EXPECT_NE(Pickup("Coin2"), nullptr);
  EXPECT_EQ(store().GetInt("Apple"), 0);
  EXPECT_EQ(store().GetInt("Coin2"), 0);
  EXPECT_FALSE(PanelShown("FoodPanel"));
  EXPECT_FALSE(PanelShown("CoinPanel"));
}

TEST_F(Collectibles, TheLastChapter3ItemSwitchesToFriend5WithItsLivesAndUses) {
  Start();
  // The hero starts as friend 0 with 5 lives, the same number friend 5 has. Lowering both values
  // first proves that the 5 lives and 4 uses below come from the switch.
  manager->Lives = 1;
  hero->haveAbillty = 0;

  hero->Chapter3SpecialItem("Gem3a");
  EXPECT_TRUE(PanelShown("C3Panel"));
  EXPECT_TRUE(Icon("C3Panel/Gem3a").active_self());
  EXPECT_EQ(store().GetInt("Gem3a"), 1);
  // Still true because Gem3b is missing: the set needs both icons of Chapter3Items.
  EXPECT_TRUE(hero->Didntunlockc3);
  EXPECT_EQ(hero->OurAnimal, 0);
  EXPECT_EQ(store().GetInt("Unlock5"), 0);

  hero->Chapter3SpecialItem("Gem3b");
  EXPECT_FALSE(hero->Didntunlockc3);
  EXPECT_EQ(store().GetInt("Unlock5"), 1);
  EXPECT_EQ(hero->OurAnimal, 5);
  EXPECT_EQ(hero->Image->picture, "friend_5");
  EXPECT_EQ(manager->Lives, 5);
  EXPECT_EQ(hero->haveAbillty, 4);
  Seconds(4.05f);
  EXPECT_FALSE(PanelShown("C3Panel"));
}

// Gem3a comes from the store and is never picked up here, so completing the set with Gem3b shows
// that the check covers stored items as well as those of this level.
TEST_F(Collectibles, ItemsFromEarlierPlaysCountTowardTheSet) {
  Start({"Gem3a"});
  hero->Chapter3SpecialItem("NoSuchIcon");  // names no icon: shows the panel, stores nothing
  EXPECT_TRUE(PanelShown("C3Panel"));
  EXPECT_EQ(store().GetInt("NoSuchIcon"), 0);
  EXPECT_TRUE(hero->Didntunlockc3);
  hero->Chapter3SpecialItem("Gem3b");
  EXPECT_EQ(hero->OurAnimal, 5);
}

// Chapter4Items has a single icon, so one item is the whole set. The expected 4 lives and 3 uses
// are those of friend 6, and Unlock5 must stay untouched.
TEST_F(Collectibles, TheChapter4SetUnlocksFriend6) {
  Start();
  hero->Chapter4SpecialItem("Gem4");
  EXPECT_FALSE(hero->Didntunlockc4);
  EXPECT_EQ(store().GetInt("Gem4"), 1);
  EXPECT_EQ(store().GetInt("Unlock6"), 1);
  EXPECT_EQ(store().GetInt("Unlock5"), 0);
  EXPECT_EQ(hero->OurAnimal, 6);
  EXPECT_EQ(manager->Lives, 4);
  EXPECT_EQ(hero->haveAbillty, 3);
}

// With an empty icon list no item can be missing, so the first call already finds the set
// complete, even though "Crown" matches no icon.
TEST_F(Collectibles, AChapter5SetWithoutIconsIsCompleteOnTheFirstItem) {
  Start();
  hero->Chapter5Item("Crown");
  EXPECT_TRUE(PanelShown("C5Panel"));
  EXPECT_FALSE(hero->DidntUnlock5);
  EXPECT_EQ(store().GetInt(kChapter5ItemsCompleteKey), 1);
  EXPECT_EQ(hero->OurAnimal, 0);  // no friend comes with it
  Seconds(4.05f);
  EXPECT_FALSE(PanelShown("C5Panel"));
}

// With the list cleared there is no key to store for the unlock, yet the change to friend 6 must
// not depend on it.
TEST_F(Collectibles, MissingFriendKeysStillSwitchTheFriend) {
  Start();
  hero->UnlockedSpecialAnimals.clear();
  hero->Chapter4SpecialItem("Gem4");
  EXPECT_EQ(hero->OurAnimal, 6);
}

// The shipped rig: its panels carry the icons the main menu counts, hidden until a pickup.
TEST(HeroRigCollectibles, PanelsAreWiredAndTheMenusFoodsAreTheIconNames) {
  RegisterAllClasses();
  EngineOptions eo;
  eo.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(eo);
  // These two keys correspond to index 1 of the foods and index 2 of the coins, which the checks
  // below compare with index 0 of each list.
  engine.store().SetInt("C1Food2", 1);
  engine.store().SetInt("C2Coin3", 1);
  const std::string scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
    {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": ["hi"]}]},
    {"id": "hero", "template": "HeroRig"},
    {"template": "Food", "name": "C1Food4", "position": [3, 0]}]})";
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("Rig", scene, "rig", &error)) << error;
  Player* hero = Player::ply.get();
  ASSERT_NE(hero, nullptr);
  // An empty reference becomes an empty string, so an unwired slot shows up as a readable mismatch
  // instead of a crash. The comparisons also fix the order of the icons.
  const auto names = [](const std::vector<Ref<SceneObject>>& icons) {
    std::vector<std::string> out;
    for (auto& icon : icons) out.push_back(icon ? icon->name : "");
    return out;
  };
  EXPECT_EQ(names(hero->FoodsImages), (std::vector<std::string>{"C1Food1", "C1Food2", "C1Food3", "C1Food4", "C1Food5"}));
  EXPECT_EQ(names(hero->Chapter2Coins), (std::vector<std::string>{"C2Coin1", "C2Coin2", "C2Coin3", "C2Coin4", "C2Coin5"}));
  for (auto* items : {&hero->Chapter3Items, &hero->Chapter4Items, &hero->Chapter5Items}) EXPECT_FALSE(items->empty());
  for (auto* panel : {&hero->FoodImagesHolder, &hero->Chapter2Coin, &hero->Chapter3Special, &hero->Chapter4Special,
                      &hero->Chapter5Special}) {
    ASSERT_TRUE(*panel);
    EXPECT_FALSE((*panel)->active_self());
    // The canvas is looked up among inactive objects too, so the check does not depend on whether
    // it is shown.
    EXPECT_TRUE((*panel)->transform.IsChildOf(*engine.scene().FindIncludingInactive("Player/HeroCanvas")));
  }
  EXPECT_TRUE(hero->FoodsImages[1]->active_self());
  EXPECT_FALSE(hero->FoodsImages[0]->active_self());
  EXPECT_NE(hero->Chapter2Coins[2]->GetComponent<UiImage>()->color, kWhite);  // its own colour
  EXPECT_EQ(hero->Chapter2Coins[0]->GetComponent<UiImage>()->color, kWhite);

  hero->transform().SetPosition(Vec3(3, 0, 0));
  // This test has no fixture, so it steps the engine by hand, with input.BeginFrame before each
  // Frame. Three frames match what MoveHero uses for a pickup.
  for (int i = 0; i < 3; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
  EXPECT_EQ(engine.store().GetInt("C1Food4"), 1);
  EXPECT_TRUE(hero->FoodImagesHolder->active_self());
  // The food placed in the scene is named C1Food4, which is index 3 of FoodsImages.
  EXPECT_TRUE(hero->FoodsImages[3]->active_self());
}

}  // namespace
}  // namespace grapnel::testing
