// SpecialItem: its picture at level start and the hero taking it, by type, once, even while Immoral.
#include "game/store_keys.h"
#include "objects/special_item.h"
#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// An item at (3, 0) with the given SpecialItem fields; the hero's fixture item sets are empty,
/// so each chapter's first item completes it.
std::string Item(const std::string& fields) {
  // The given fields are pasted after a trailing comma inside the SpecialItem component, so they
  // must be at least one JSON member with no comma at the end. The result is two objects separated
  // by a comma, not a complete document; LoadWith takes it in that form.
  return R"({"id": "item", "name": "Item", "position": [3, 0], "components": [
      {"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true},
      {"class": "SpecialItem", "Hold": "#itemPicture", "them": ["heart", "key", "clock"], )" +
         fields + R"(}],
      "children": [{"id": "itemPicture", "name": "Picture", "components": [{"class": "SpriteRenderer", "picture": "coin"}]}]},
    {"id": "sparkle", "name": "Sparkle", "active": false})";
}

class SpecialItemTest : public ObjectSceneTest {
 protected:
  // The effect is set after LoadWith because Obj looks up Sparkle in the loaded scene.
  void LoadItem(const std::string& fields) {
    LoadWith(Item(fields));
    hero->PickupEffect = &Obj("Sparkle");
  }
  std::string Picture() { return Get<SpriteRenderer>("Item/Picture").picture; }
  Store& store() { return engine().store(); }
};

struct PictureCase {
  const char* fields;
  // "coin" is what the child's renderer starts with, so expecting it means the picture was left
  // alone.
  const char* picture;
};

class ItemPicture : public SpecialItemTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ItemPicture, ShowsTheChosenPictureUnlessKept) {
  LoadItem(GetParam().fields);
  EXPECT_EQ(Picture(), GetParam().picture);
  // None of the item's fields names the hero, so this checks that ply is filled in without scene
  // data.
  EXPECT_EQ(Get<SpecialItem>("Item").ply.get(), hero);
}

// TheSort counts from zero into "them": 1 gives "key", and 2 would give "clock" if StopSprite did
// not keep the coin. With three entries, 7 and -1 both fall outside the list.
INSTANTIATE_TEST_SUITE_P(Sorts, ItemPicture,
                         ::testing::Values(PictureCase{R"("TheSort": 1)", "key"},
                                           PictureCase{R"("TheSort": 2, "StopSprite": true)", "coin"},
                                           PictureCase{R"("TheSort": 7)", "coin"},  // no such picture
                                           PictureCase{R"("TheSort": -1)", "coin"}));

struct TypeCase {
  int type;
  // Expected OurAnimal; 0 is also its value when nothing has been taken.
  int friend_after;
  const char* key;  // stored 1 by the completed set; null for none
};

class ItemType : public SpecialItemTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ItemType, TheHeroTakesItOnceForItsChapter) {
  LoadItem(R"("nameOfItem": "Gem", "TheType": )" + std::to_string(GetParam().type));
  MoveHero(Vec3(3, 0, 0));
  EXPECT_EQ(CountLive("Item"), 0);
  EXPECT_EQ(CountLive("Sparkle"), 2);  // the effect and one copy: taken once, though both of the hero's areas touch it
  EXPECT_EQ(hero->OurAnimal, GetParam().friend_after);
  // All three keys are read each time, so a type that stored another chapter's key as well would
  // fail. The null test comes first because a std::string cannot be built from a null pointer.
  for (const char* key : {"Unlock5", "Unlock6", kChapter5ItemsCompleteKey})
    EXPECT_EQ(store().GetInt(key), GetParam().key && std::string(key) == GetParam().key ? 1 : 0) << key;
}

// Type 3 is still taken and still shows the effect, but it brings no friend and stores none of the
// keys.
INSTANTIATE_TEST_SUITE_P(Chapters, ItemType,
                         ::testing::Values(TypeCase{0, 5, "Unlock5"}, TypeCase{1, 6, "Unlock6"},
                                           TypeCase{2, 0, kChapter5ItemsCompleteKey},
                                           TypeCase{3, 0, nullptr}));

TEST_F(SpecialItemTest, ImmoralStillTakesIt) {
  LoadItem(R"("nameOfItem": "Gem", "TheType": 0)");
  hero->Immoral = true;
  MoveHero(Vec3(3, 0, 0));
  EXPECT_EQ(CountLive("Item"), 0);
  EXPECT_EQ(hero->OurAnimal, 5);
}

TEST_F(SpecialItemTest, OnlyTheHeroTakesIt) {
  LoadItem(R"("nameOfItem": "Gem", "TheType": 0)");
  // An inactive hook would touch nothing, and the test would then pass without proving anything.
  hook->SetActive(true);
  MoveTo(*hook, Vec3(3, 0, 0));
  EXPECT_EQ(CountLive("Item"), 1);
  EXPECT_EQ(hero->OurAnimal, 0);
}

TEST_F(SpecialItemTest, TheShippedTemplateIsAChapterItem) {
  // The scene text gives no "them" list, so "clock" at index 2 has to come from the template's
  // own.
  LoadWith(R"({"template": "SpecialItem", "name": "Item", "position": [3, 0],
               "components": [{"class": "SpecialItem", "nameOfItem": "C4Item1", "TheType": 1, "TheSort": 2}]})");
  EXPECT_EQ(Picture(), "clock");
  MoveHero(Vec3(3, 0, 0));
  EXPECT_EQ(CountLive("Item"), 0);
  EXPECT_EQ(hero->OurAnimal, 6);
}

}  // namespace
}  // namespace grapnel::testing
