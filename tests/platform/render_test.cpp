// Render data: camera mapping, main camera choice, sprite visibility and flips, and the render list's
// order and culling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "test_scene.h"

namespace grapnel {
namespace {

constexpr float kTolerance = 1e-3f;

// Members initialise in declaration order, and each needs the one before: scene refers into the
// engine, and AddCamera creates the camera through scene. Moving camera above scene would use an
// unbound reference.
struct RenderFixture {
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  Scene& scene = engine->scene();
  Camera* camera = AddCamera("Main Camera", "MainCamera", {0, 0, -10});

  Camera* AddCamera(std::string name, std::string tag, Vec3 at) {
    SceneObject* o = scene.CreateObject(std::move(name));
    o->tag = std::move(tag);
    o->transform.SetPosition(at);
    return o->AddComponent<Camera>();
  }
  // The picture string also names the object and is moved into the sprite last, so both hold the
  // same text. Tests then look the drawn item up by that text. `at` is local: under a parent it is
  // an offset.
  SpriteRenderer* AddSprite(std::string picture, Vec3 at, int order = 0, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(picture, parent);
    o->transform.SetLocalPosition(at);
    SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
    s->picture = std::move(picture);
    s->sorting_order = order;
    return s;
  }
  /// The content of every item, in list order.
  std::vector<std::string> Contents(const RenderList& list) {
    std::vector<std::string> out;
    for (const DrawItem& d : list.items) out.emplace_back(d.content);
    return out;
  }
  // Returns the first match, or null when the item was culled or skipped. The pointer leads into
  // list.items, so fetch it again after a rebuild.
  const DrawItem* Item(const RenderList& list, std::string_view content) {
    for (const DrawItem& d : list.items)
      if (d.content == content) return &d;
    return nullptr;
  }
};

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, kTolerance);
  EXPECT_NEAR(a.y, b.y, kTolerance);
}

TEST(Camera, MapsTheWholeScreenByAspectBothWays) {
  RenderFixture f;
  f.camera->transform().SetPosition({3, -2, -10});
  struct Case {
    int width, height;
    float half_width;  // orthographicSize 5 times the aspect
  };
  const Case cases[] = {{1280, 720, 5 * 16.0f / 9.0f}, {800, 600, 5 * 4.0f / 3.0f}, {720, 1280, 5 * 9.0f / 16.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // One camera serves all three cases, so the mapping has to follow the current screen size
    // rather than one kept from an earlier case.
    f.engine->app.screen = {c.width, c.height, false};
    float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    ExpectNear(f.camera->ScreenToWorld({w / 2, h / 2}).xy(), {3, -2});
    // Pixel (0, 0) is the lower left corner: with the camera at y -2 and a half height of 5 it
    // maps to -7, and the opposite corner to 3.
    ExpectNear(f.camera->ScreenToWorld({0, 0}).xy(), {3 - c.half_width, -7});
    ExpectNear(f.camera->ScreenToWorld({w, h}).xy(), {3 + c.half_width, 3});
    EXPECT_EQ(f.camera->ScreenToWorld({w, h}).z, 0);
    // Points off the screen must survive the round trip too, so neither direction may clamp.
    for (Vec2 p : {Vec2{0, 0}, Vec2{17, 400}, Vec2{w - 1, 3}, Vec2{-50, h + 50}})
      ExpectNear(f.camera->WorldToScreen(f.camera->ScreenToWorld(p)), p);
    // Half of the half width and 2.5 of 5 above the centre land at three quarters of the screen;
    // the world z of 7 has no effect.
    ExpectNear(f.camera->WorldToScreen({3 + c.half_width / 2, -2 + 2.5f, 7}), {w * 0.75f, h * 0.75f});
  }
}

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
  RenderFixture f;
  Camera* first = f.camera;
  first->object().tag = "";
  Camera* tagged = f.AddCamera("Tagged", "MainCamera", {});
  f.scene.Begin("T");
  EXPECT_EQ(Camera::Main(f.scene), tagged);
  tagged->enabled = false;
  EXPECT_EQ(Camera::Main(f.scene), first);
  // Enabled again first, so that the inactive object alone rules the tagged camera out.
  tagged->enabled = true;
  tagged->object().SetActive(false);
  EXPECT_EQ(Camera::Main(f.scene), first);
  first->enabled = false;
  EXPECT_EQ(Camera::Main(f.scene), nullptr);
}

// The engine's camera list: any live camera counts for "on screen", and a camera that goes leaves
// the list (no dangling entry for the next lookup).
TEST(Camera, AnyShowsReadsEveryLiveCameraAndAGoneOneLeavesTheList) {
  RenderFixture f;  // the main camera's view is x ±8.89, y ±5
  // At x 40 this camera shows about 31.1 to 48.9, while the main view ends at 8.89, so far_right
  // can be seen through this one alone.
  Camera* side = f.AddCamera("Side", "", {40, 0, -10});
  f.scene.Begin("T");
  const Rect far_right{39, -1, 2, 2};
  EXPECT_TRUE(Camera::AnyShows(f.scene, far_right));
  side->enabled = false;
  EXPECT_FALSE(Camera::AnyShows(f.scene, far_right));
  side->enabled = true;
  const std::size_t listed = f.engine->cameras.all().size();
  f.scene.Destroy(&side->object());
  // The list is checked after a frame, so the test does not demand that Destroy removes the camera
  // at once.
  f.engine->Frame(1.0f / 60);
  EXPECT_EQ(f.engine->cameras.all().size(), listed - 1);
  EXPECT_FALSE(Camera::AnyShows(f.scene, far_right));
  EXPECT_EQ(Camera::Main(f.scene), f.camera);
}

TEST(SpriteRenderer, VisibleWhenItsTurnedScaledBoundsOverlapTheView) {
  RenderFixture f;  // 1280 × 720: the view is x ±8.89, y ±5
  struct Case {
    const char* name;
    Vec3 at;
    float rotation;
    Vec3 scale;
    bool visible;
  };
  // Sprites are 1 × 1 unless sized, so the half width is 0.5: at 9.5 the near edge is 9.0, past
  // 8.89; at 9.3 it is 8.8. Doubling the width moves it to 8.5, and a scale of -2 must count as 2.
  // At y 5.6 the lower edge is 5.1, but at 45 degrees the corner reaches 5.6 - 0.707 = 4.89.
  const Case cases[] = {
      {"centre", {0, 0}, 0, {1, 1, 1}, true},
      {"just past the right edge", {9.5f, 0}, 0, {1, 1, 1}, false},
      {"straddling the right edge", {9.3f, 0}, 0, {1, 1, 1}, true},
      {"past the edge but scaled up", {9.5f, 0}, 0, {2, 1, 1}, true},
      {"mirrored and scaled up", {9.5f, 0}, 0, {-2, 1, 1}, true},
      {"above the top", {0, 5.6f}, 0, {1, 1, 1}, false},
      {"above the top, turned so a corner reaches in", {0, 5.6f}, 45, {1, 1, 1}, true},
  };
  std::vector<SpriteRenderer*> sprites;
  for (const Case& c : cases) {
    SpriteRenderer* s = f.AddSprite(c.name, c.at);
    s->transform().SetRotation(c.rotation);
    s->transform().SetLocalScale(c.scale);
    sprites.push_back(s);
  }
  f.scene.Begin("T");
  RenderList list;
  BuildRenderList(f.scene, *f.camera, list);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(sprites[i]->IsVisible(), cases[i].visible);
    EXPECT_EQ(f.Item(list, cases[i].name) != nullptr, cases[i].visible);
  }

  // Disabled or inactive sprites are neither visible nor drawn; without a camera nothing is visible.
  sprites[0]->enabled = false;
  sprites[2]->object().SetActive(false);
  BuildRenderList(f.scene, *f.camera, list);
  EXPECT_FALSE(sprites[0]->IsVisible());
  EXPECT_EQ(f.Item(list, "centre"), nullptr);
  EXPECT_EQ(f.Item(list, "straddling the right edge"), nullptr);
  f.camera->enabled = false;
  // IsVisible looks for a usable camera and finds none, while IsVisibleTo asks about the camera it
  // is given, even a disabled one.
  EXPECT_FALSE(sprites[3]->IsVisible());
  EXPECT_TRUE(sprites[3]->IsVisibleTo(*f.camera));
}

TEST(RenderList, FlipsFollowTheLossyScaleSign) {
  RenderFixture f;
  SceneObject* hero = f.scene.CreateObject("Hero");
  hero->transform.SetLocalScale({-1, 1, 1});  // facing left
  hero->transform.SetPosition({1, 1});
  SpriteRenderer* body = f.AddSprite("body", {0, 0}, 0, hero);
  body->size = {2, 3};
  SpriteRenderer* cape = f.AddSprite("cape", {0, 0}, 0, hero);
  cape->transform().SetLocalScale({-1, -0.5f, 1});  // mirrored twice in x, once in y
  TextLabel* tag = hero->AddComponent<TextLabel>();
  tag->text = "hey";
  f.scene.Begin("T");

  RenderList list;
  BuildRenderList(f.scene, *f.camera, list);
  const DrawItem* b = f.Item(list, "body");
  const DrawItem* c = f.Item(list, "cape");
  const DrawItem* t = f.Item(list, "hey");
  ASSERT_TRUE(b && c && t);
  EXPECT_TRUE(b->flip_x);
  EXPECT_FALSE(b->flip_y);
  EXPECT_EQ(b->size, (Vec2{2, 3}));
  ExpectNear(b->center, {1, 1});
  // World scale is -1 × -1 = 1 in x and -0.5 in y. The sign goes into the flip flags and the size
  // stays positive.
  EXPECT_FALSE(c->flip_x);
  EXPECT_TRUE(c->flip_y);
  EXPECT_EQ(c->size, (Vec2{1, 0.5f}));
  EXPECT_TRUE(t->flip_x);
  EXPECT_EQ(t->kind, DrawKind::Label);
}

TEST(RenderList, WorldItemsBySortingOrderThenCreationAndUiAfterByCanvasOrder) {
  RenderFixture f;
  f.engine->app.screen = {1920, 1080, false};
  // Apart from "far", a name joins a letter for creation order to a number for sorting order, so
  // the expected list can be read off: a2 comes before d2, and the label c0 follows the sprite b0.
  f.AddSprite("a2", {0, 0}, 2);
  f.AddSprite("b0", {1, 0}, 0);
  SceneObject* sign = f.scene.CreateObject("Sign");
  TextLabel* label = sign->AddComponent<TextLabel>();
  label->text = "c0";
  label->alignment = "right";
  f.AddSprite("d2", {0, 1}, 2);
  f.AddSprite("e-1", {0, 0}, -1);
  // Order -5 would put this first, but x 100 is far outside the view, so it is culled.
  f.AddSprite("far", {100, 0}, -5);

  // A top canvas created first, a bottom one later; one disabled canvas draws nothing.
  auto add_ui = [&](SceneObject* parent, std::string name, std::string text = {}) {
    SceneObject* o = f.scene.CreateObject(name, parent);
    UiRect* r = o->AddComponent<UiRect>();
    r->size_delta = {100, 50};
    // The image is listed under the object's name; a text on the same object adds a second item
    // right after it.
    o->AddComponent<UiImage>()->picture = name;
    if (!text.empty()) {
      UiText* t = o->AddComponent<UiText>();
      t->text = std::move(text);
      t->font_size = 20;
      t->alignment = "center";
    }
    return o;
  };
  SceneObject* top = f.scene.CreateObject("Top");
  top->AddComponent<Canvas>()->sorting_order = 5;
  SceneObject* panel = add_ui(top, "panel");
  add_ui(panel, "button", "Play");
  add_ui(top, "badge");
  SceneObject* bottom = f.scene.CreateObject("Bottom");
  bottom->AddComponent<Canvas>();
  add_ui(bottom, "backdrop");
  SceneObject* hidden = f.scene.CreateObject("Hidden");
  hidden->AddComponent<Canvas>()->enabled = false;
  add_ui(hidden, "ghost");
  f.scene.Begin("T");

  RenderList list;
  BuildRenderList(f.scene, *f.camera, list);
  EXPECT_EQ(f.Contents(list),
            (std::vector<std::string>{"e-1", "b0", "c0", "a2", "d2", "backdrop", "panel", "button", "Play", "badge"}));
  // ui_begin is the index of the first screen space item: world items take 0 to 4.
  ASSERT_EQ(list.ui_begin, 5u);
  EXPECT_EQ(f.Item(list, "c0")->alignment, TextAlignment::Right);

  const DrawItem* play = f.Item(list, "Play");
  EXPECT_EQ(play->kind, DrawKind::UiText);
  EXPECT_TRUE(IsScreenSpace(play->kind));
  EXPECT_FLOAT_EQ(play->font_size, 30);  // 20 reference px at canvas scale 1.5
  EXPECT_EQ(play->alignment, TextAlignment::Center);
  EXPECT_EQ(play->sorting_order, 5);
  ExpectNear(play->center, {960, 540});
  ExpectNear(play->size, {150, 75});

  // Rebuilding refills rather than appends, and follows changes.
  label->sorting_order = 3;
  // Order 3 moves c0 behind both sprites of order 2, still ahead of the UI.
  BuildRenderList(f.scene, *f.camera, list);
  EXPECT_EQ(f.Contents(list),
            (std::vector<std::string>{"e-1", "b0", "a2", "d2", "c0", "backdrop", "panel", "button", "Play", "badge"}));
}

}  // namespace
}  // namespace grapnel
