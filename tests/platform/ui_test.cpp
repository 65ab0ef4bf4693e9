// UI: rect layout, pointer routing to controls (consuming the game's tap), blocking, scripted clicks,
// sliders and text fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"
#include "platform/ui/ui_text.h"
#include "test_scene.h"

namespace grapnel {
namespace {

/// Records what controls tell it, and which primary presses reached the game.
class UiProbe : public Component {
  GRAPNEL_COMPONENT(UiProbe)
 public:
  std::vector<std::string> log;
  std::vector<float> values;
  std::vector<std::string> texts;
  int game_taps = 0;
  void Log(const std::string& what) { log.push_back(what); }
  void Value(float v) { values.push_back(v); }
  void Text(const std::string& s) { texts.push_back(s); }
  void Update() override {
    if (engine().input.primary.pressed) ++game_taps;
  }
};

void UiProbe::Describe(ClassBuilder<UiProbe>& d) {
  GRAPNEL_OPERATIONS(d, Log, Value, Text);
}

/// Hides its own object: a menu screen moving on when its button is clicked.
class UiHider : public Component {
  GRAPNEL_COMPONENT(UiHider)
 public:
  void Hide() { object().SetActive(false); }
};

void UiHider::Describe(ClassBuilder<UiHider>& d) { GRAPNEL_OPERATIONS(d, Hide); }

Binding LogBinding(UiProbe* probe, std::string what) { return Binding{Ref<Component>(probe), "Log", what}; }

/// A bottom-left anchored rect at (x, y) of w × h reference pixels.
UiRect* Place(SceneObject* o, float x, float y, float w, float h) {
  UiRect* r = o->AddComponent<UiRect>();
  r->anchor_min = r->anchor_max = r->pivot = {0, 0};
  r->anchored_position = {x, y};
  r->size_delta = {w, h};
  return r;
}

struct UiFixture {
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  Scene& scene = engine->scene();
  UiProbe* probe = scene.CreateObject("Probe")->AddComponent<UiProbe>();
  SceneObject* canvas_object = scene.CreateObject("Canvas");
  Canvas* canvas = canvas_object->AddComponent<Canvas>();

  /// A button with a background image whose events log "<name>.<event>".
  Button* AddButton(SceneObject* parent, const std::string& name, float x, float y, float w = 200, float h = 100) {
    SceneObject* o = scene.CreateObject(name, parent);
    Place(o, x, y, w, h);
    o->AddComponent<UiImage>();
    Button* b = o->AddComponent<Button>();
    b->on_pointer_enter.bindings.push_back(LogBinding(probe, name + ".enter"));
    b->on_press.bindings.push_back(LogBinding(probe, name + ".press"));
    b->on_release.bindings.push_back(LogBinding(probe, name + ".release"));
    b->on_click.bindings.push_back(LogBinding(probe, name + ".click"));
    b->on_pointer_exit.bindings.push_back(LogBinding(probe, name + ".exit"));
    return b;
  }

  void Begin() { scene.Begin("T"); }
  void Frame() { engine->Frame(1.0f / 60.0f); }
  void MoveTo(Vec2 p) {
    engine->input.BeginFrame();
    engine->input.pointer = p;
    Frame();
  }
  void Press(Vec2 p) {
    engine->input.BeginFrame();
    engine->input.pointer = p;
    engine->input.PressPrimary();
    Frame();
  }
  void Release(Vec2 p) {
    engine->input.BeginFrame();
    engine->input.pointer = p;
    engine->input.ReleasePrimary();
    Frame();
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(probe->log);
    return out;
  }
};

using Log = std::vector<std::string>;

// --- Layout ------------------------------------------------------------------------------------

TEST(UiRect, LayoutFromAnchorsPivotAndParents) {
  UiFixture f;
  f.engine->app.screen = {1920, 1080, false};  // canvas scale 1.5 over 1280 × 720
  SceneObject* panel = f.scene.CreateObject("Panel", f.canvas_object);
  UiRect* panel_rect = panel->AddComponent<UiRect>();
  SceneObject* child = f.scene.CreateObject("Child", panel);
  UiRect* child_rect = child->AddComponent<UiRect>();
  // A plain object between two rects passes its parent's rect through.
  SceneObject* holder = f.scene.CreateObject("Holder", panel);
  SceneObject* deep = f.scene.CreateObject("Deep", holder);
  UiRect* deep_rect = deep->AddComponent<UiRect>();
  deep_rect->anchor_min = {0, 0};
  deep_rect->anchor_max = {1, 1};
  deep_rect->size_delta = {0, 0};

  struct Case {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size;
    Rect expected;
  };
  const Case cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {810, 465, 300, 150}},
      {"centred, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -20}, {200, 100}, {960, 435, 300, 150}},
      {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {30, 15, 1860, 1050}},
      {"top-left pivot at top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {15, 990, 150, 75}},
      {"bottom stripe", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1920, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel_rect->anchor_min = c.anchor_min;
    panel_rect->anchor_max = c.anchor_max;
    panel_rect->pivot = c.pivot;
    panel_rect->anchored_position = c.position;
    panel_rect->size_delta = c.size;
    EXPECT_EQ(panel_rect->ScreenRect(), c.expected);
    // The deep rect stretches over the panel through the plain holder.
    EXPECT_EQ(deep_rect->ScreenRect(), c.expected);
  }

  // Nested: a child pinned to its parent's right edge, centred vertically.
  panel_rect->anchor_min = panel_rect->anchor_max = panel_rect->pivot = {0, 0};
  panel_rect->anchored_position = {100, 100};
  panel_rect->size_delta = {400, 200};  // screen rect 150, 150, 600 × 300
  child_rect->anchor_min = child_rect->anchor_max = {1, 0.5f};
  child_rect->pivot = {1, 0.5f};
  child_rect->anchored_position = {-10, 0};
  child_rect->size_delta = {40, 40};
  EXPECT_EQ(child_rect->ScreenRect(), (Rect{675, 270, 60, 60}));
  EXPECT_TRUE(child_rect->Contains({700, 300}));
  EXPECT_FALSE(child_rect->Contains({740, 300}));
}

// --- Pointer -----------------------------------------------------------------------------------

TEST(UiRect, OwnScaleShrinksTheRectAboutItsPivot) {
  UiFixture f;
  SceneObject* button = f.scene.CreateObject("Button", f.canvas_object);
  UiRect* rect = button->AddComponent<UiRect>();
  rect->size_delta = {200, 100};
  rect->pivot = {0, 0};
  button->transform.SetLocalScale({0.5f, 0.5f, 1});  // the press feedback shrinks a button
  Rect r = rect->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 640);
  EXPECT_FLOAT_EQ(r.y, 360);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 50);
  // The drawing and hit testing walk places it the same way.
  Rect walked{};
  WalkCanvas(*f.canvas, [&](SceneObject& o, const Rect& placed) {
    if (&o == button) walked = placed;
  });
  EXPECT_FLOAT_EQ(walked.w, 100);
  // A tilt about x (the menu's rocking) narrows it vertically.
  button->transform.SetLocalRotation({60, 0, 0});
  EXPECT_NEAR(rect->ScreenRect().h, 25, 1e-3);
}

TEST(UiPointer, PressOnButtonIsConsumedAndClicksOnReleaseOver) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  f.Begin();
  const Vec2 on{150, 150}, off{900, 600};

  f.Press(on);
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press"}));
  EXPECT_EQ(f.probe->game_taps, 0);
  f.Release(on);
  EXPECT_EQ(f.TakeLog(), (Log{"Play.release", "Play.click"}));

  // A press elsewhere is the game's.
  f.Press(off);
  f.Release(off);
  EXPECT_EQ(f.TakeLog(), (Log{"Play.exit"}));
  EXPECT_EQ(f.probe->game_taps, 1);
}

TEST(UiPointer, ReleaseAwayFromTheButtonGivesNoClick) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  f.AddButton(f.canvas_object, "Quit", 500, 100);
  f.Begin();

  f.Press({150, 150});
  f.Release({550, 150});  // over another button: still no click anywhere
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.exit", "Quit.enter", "Play.release"}));
  f.Press({150, 150});
  f.Release({900, 600});
  EXPECT_EQ(f.TakeLog(), (Log{"Quit.exit", "Play.enter", "Play.press", "Play.exit", "Play.release"}));
}

TEST(UiPointer, HoverEntersAndExitsWithTheMouseAndWithTouches) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  f.Begin();

  f.MoveTo({150, 150});
  f.MoveTo({160, 160});
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter"}));
  f.MoveTo({10, 10});
  EXPECT_EQ(f.TakeLog(), (Log{"Play.exit"}));

  // A touch exists only while the finger is down: the press enters, lifting it exits.
  Input& in = f.engine->input;
  in.BeginFrame();
  in.pointer = {150, 150};
  in.touches = {in.pointer};
  in.PressPrimary();
  f.Frame();
  in.BeginFrame();
  f.Frame();
  in.BeginFrame();
  in.touches.clear();
  in.ReleasePrimary();
  f.Frame();
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.release", "Play.click", "Play.exit"}));
  f.MoveTo({155, 155});  // the pointer then moving again means a mouse
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter"}));
}

TEST(UiPointer, NonInteractableButtonIgnoredButItsImageStillBlocks) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Below", 100, 100);
  Button* locked = f.AddButton(f.canvas_object, "Locked", 100, 100);
  locked->interactable = false;
  f.Begin();

  f.Press({150, 150});
  f.Release({150, 150});
  EXPECT_EQ(f.TakeLog(), Log{});
  EXPECT_EQ(f.probe->game_taps, 0);
  EXPECT_FALSE(f.engine->ui().Click("Canvas/Locked"));

  // Without an image of its own, it is passed over entirely.
  locked->GetComponent<UiImage>()->enabled = false;
  f.Press({150, 150});
  EXPECT_EQ(f.TakeLog(), (Log{"Below.enter", "Below.press"}));
}

TEST(UiPointer, RaycastImagesOnTopBlockControlsAndTheGame) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  // A full-screen panel drawn after the button.
  SceneObject* panel = f.scene.CreateObject("Panel", f.canvas_object);
  UiRect* r = panel->AddComponent<UiRect>();
  r->anchor_min = {0, 0};
  r->anchor_max = {1, 1};
  r->size_delta = {0, 0};
  UiImage* image = panel->AddComponent<UiImage>();
  f.Begin();

  f.Press({150, 150});
  f.Release({150, 150});
  f.Press({900, 600});
  EXPECT_EQ(f.TakeLog(), Log{});
  EXPECT_EQ(f.probe->game_taps, 0);

  image->raycast_target = false;
  f.Release({900, 600});
  f.Press({150, 150});
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press"}));
}

TEST(UiPointer, HigherCanvasSortingOrderIsOnTop) {
  UiFixture f;
  f.canvas->sorting_order = 1;
  Button* front = f.AddButton(f.canvas_object, "Front", 100, 100);
  SceneObject* later = f.scene.CreateObject("Later");
  later->AddComponent<Canvas>();
  Button* back = f.AddButton(later, "Back", 100, 100);
  f.Begin();

  f.MoveTo({150, 150});
  EXPECT_EQ(f.engine->ui().hovered(), front);
  f.canvas->sorting_order = -1;
  f.MoveTo({150, 150});
  EXPECT_EQ(f.engine->ui().hovered(), back);
}

TEST(UiPointer, PressOnAChildImageGoesToTheButtonAbove) {
  UiFixture f;
  Button* play = f.AddButton(f.canvas_object, "Play", 100, 100);
  SceneObject* icon = f.scene.CreateObject("Icon", &play->object());
  UiRect* r = icon->AddComponent<UiRect>();
  r->size_delta = {40, 40};  // centred in the button: 180..220, 130..170
  icon->AddComponent<UiImage>();
  f.Begin();

  f.Press({200, 150});
  f.Release({200, 150});
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.release", "Play.click"}));
  EXPECT_EQ(f.probe->game_taps, 0);
}

TEST(UiPointer, InactiveOrDisabledCanvasTakesNothing) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  f.Begin();
  f.canvas->enabled = false;
  f.Press({150, 150});
  f.Release({150, 150});
  f.canvas->enabled = true;
  f.canvas_object->SetActive(false);
  f.Press({150, 150});
  EXPECT_EQ(f.TakeLog(), Log{});
  EXPECT_EQ(f.probe->game_taps, 2);
}

// A resting pointer is hit-tested once; afterwards only a change of what the test reads walks the
// UI again, and then hover follows the change as if the UI had been walked every frame.
TEST(UiPointer, ARestingPointerIsTestedAgainOnlyWhenTheUiChanges) {
  struct Case {
    const char* change;
    std::function<void(UiFixture&, Button* play, SceneObject* cover)> apply;
    Log log;
  };
  const Case cases[] = {
      {"rect moved away", [](UiFixture&, Button* play, SceneObject*) {
         play->GetComponent<UiRect>()->anchored_position = {400, 400}; }, {"Play.exit"}},
      {"own scale shrinks it", [](UiFixture&, Button* play, SceneObject*) {
         play->object().transform.SetLocalScale({0.1f, 0.1f, 1}); }, {"Play.exit"}},
      {"not interactable", [](UiFixture&, Button* play, SceneObject*) { play->interactable = false; }, {"Play.exit"}},
      {"a cover shown on top", [](UiFixture&, Button*, SceneObject* cover) { cover->SetActive(true); }, {"Play.exit"}},
      {"canvas disabled", [](UiFixture& f, Button*, SceneObject*) { f.canvas->enabled = false; }, {"Play.exit"}},
      {"parent rect moved", [](UiFixture&, Button* play, SceneObject*) {
         play->object().transform.parent()->GetComponent<UiRect>()->anchored_position = {500, 0}; }, {"Play.exit"}},
      {"screen resized", [](UiFixture& f, Button*, SceneObject*) { f.engine->app.screen = {640, 360, false}; },
       {"Play.exit"}},
  };
  for (const Case& c : cases) {
    UiFixture f;
    SceneObject* group = f.scene.CreateObject("Group", f.canvas_object);
    Place(group, 0, 0, 1280, 720);
    Button* play = f.AddButton(group, "Play", 100, 100);
    SceneObject* cover = f.scene.CreateObject("Cover", f.canvas_object);
    Place(cover, 0, 0, 1280, 720);
    cover->AddComponent<UiImage>();
    cover->SetActive(false);
    f.Begin();
    f.MoveTo({150, 150});
    ASSERT_EQ(f.TakeLog(), (Log{"Play.enter"})) << c.change;
    std::uint64_t tests = f.engine->ui().hit_tests();
    testing::RunFrames(*f.engine, 5);
    EXPECT_EQ(f.engine->ui().hit_tests(), tests) << c.change << ": idle frames walk nothing";
    c.apply(f, play, cover);
    f.MoveTo({150, 150});
    EXPECT_EQ(f.TakeLog(), c.log) << c.change;
    EXPECT_EQ(f.engine->ui().hit_tests(), tests + 1) << c.change;
  }
}

TEST(UiWalk, CanvasesGoBySortingOrderThenCreationOrderAndLeaveWhenDestroyed) {
  auto engine = testing::MakeEngine();
  Scene& scene = engine->scene();
  SceneObject* first = scene.CreateObject("First");
  SceneObject* second = scene.CreateObject("Second");
  SceneObject* top = scene.CreateObject("Top");
  Canvas* on_top = top->AddComponent<Canvas>();
  on_top->sorting_order = 5;
  Canvas* b = second->AddComponent<Canvas>();  // attached before the older object's canvas
  Canvas* a = first->AddComponent<Canvas>();
  scene.Begin("T");
  std::vector<Canvas*> order;
  CollectCanvases(scene, order);
  EXPECT_EQ(order, (std::vector<Canvas*>{a, b, on_top}));
  scene.Destroy(first);
  testing::RunFrames(*engine, 1);
  CollectCanvases(scene, order);
  EXPECT_EQ(order, (std::vector<Canvas*>{b, on_top}));
  EXPECT_EQ(engine->ui().canvases().size(), 2u);
}

// --- Scripted clicks ---------------------------------------------------------------------------

TEST(UiScript, ClickHoldAndUnholdByPath) {
  UiFixture f;
  SceneObject* screen = f.scene.CreateObject("InfoScreen", f.canvas_object);
  f.AddButton(screen, "Play", 100, 100);
  f.Begin();
  UiSystem& ui = f.engine->ui();

  EXPECT_TRUE(ui.Click("Canvas/InfoScreen/Play"));
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.release", "Play.click", "Play.exit"}));
  EXPECT_TRUE(ui.Hold("Canvas/InfoScreen/Play"));
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press"}));
  EXPECT_TRUE(ui.Unhold("Canvas/InfoScreen/Play"));
  EXPECT_EQ(f.TakeLog(), (Log{"Play.release", "Play.exit"}));

  EXPECT_FALSE(ui.Click("Canvas/Play"));
  EXPECT_FALSE(ui.Click("Canvas/InfoScreen"));  // an object without a control
  screen->SetActive(false);
  EXPECT_FALSE(ui.Click("Canvas/InfoScreen/Play"));
  EXPECT_EQ(f.TakeLog(), Log{});
}

TEST(UiScript, QueuedActionsRunInPhaseOneAndReportMissingPaths) {
  UiFixture f;
  f.AddButton(f.canvas_object, "Play", 100, 100);
  f.Begin();
  UiSystem& ui = f.engine->ui();

  ui.QueueClick("Canvas/Play", "input.txt:3");
  ui.QueueHold("Canvas/Nowhere", "input.txt:4");
  ui.QueueUnhold("Canvas/Play");
  EXPECT_EQ(f.TakeLog(), Log{});
  f.Frame();
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.release", "Play.click", "Play.exit", "Play.release",
                              "Play.exit"}));
  EXPECT_EQ(ui.TakeScriptProblems(),
            (std::vector<std::string>{"input.txt:4: hold Canvas/Nowhere: no active, interactable control there"}));
  EXPECT_TRUE(ui.TakeScriptProblems().empty());
  f.Frame();
  EXPECT_EQ(f.TakeLog(), Log{});
}

TEST(UiScript, AClickThatHidesItsButtonEndsThere) {
  UiFixture f;
  Button* play = f.AddButton(f.canvas_object, "Play", 100, 100);
  UiHider* hider = play->object().AddComponent<UiHider>();
  play->on_click.bindings.insert(play->on_click.bindings.begin(), Binding{Ref<Component>(hider), "Hide", {}});
  f.Begin();

  EXPECT_TRUE(f.engine->ui().Click("Canvas/Play"));
  EXPECT_EQ(f.TakeLog(), (Log{"Play.enter", "Play.press", "Play.release", "Play.click"}));
}

// --- Slider and text field ---------------------------------------------------------------------

TEST(UiSlider, SetValueClampsFiresOnChangeAndDragFollowsThePointer) {
  UiFixture f;
  SceneObject* o = f.scene.CreateObject("Volume", f.canvas_object);
  Place(o, 100, 100, 400, 40);
  o->AddComponent<UiImage>();
  Slider* slider = o->AddComponent<Slider>();
  slider->min_value = 0;
  slider->max_value = 10;
  slider->value = 5;
  slider->on_value_changed.bindings.push_back(Binding{Ref<Component>(f.probe), "Value", {}});
  UiRect* fill = Place(f.scene.CreateObject("Fill", o), 0, 0, 0, 0);
  slider->fill_rect = fill;
  f.Begin();
  EXPECT_FLOAT_EQ(fill->anchor_max.x, 0.5f);  // the bar shows the loaded value

  slider->SetValue(25);
  slider->SetValue(10);
  slider->SetValue(-3);
  EXPECT_EQ(f.probe->values, (std::vector<float>{10, 0}));
  EXPECT_FLOAT_EQ(fill->anchor_max.x, 0);

  // Press at a quarter, drag past the right end, release: the value follows, clamped.
  f.Press({200, 120});
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  f.engine->input.BeginFrame();
  f.engine->input.pointer = {800, 300};
  f.Frame();
  EXPECT_FLOAT_EQ(slider->value, 10);
  f.Release({800, 300});
  f.MoveTo({300, 120});
  EXPECT_FLOAT_EQ(slider->value, 10);
  EXPECT_EQ(f.probe->values, (std::vector<float>{10, 0, 2.5f, 10}));
  EXPECT_FLOAT_EQ(fill->anchor_max.x, 1);
  EXPECT_EQ(f.probe->game_taps, 0);
}

TEST(UiTextField, FocusTypingAndUtf8Backspace) {
  UiFixture f;
  SceneObject* o = f.scene.CreateObject("Name", f.canvas_object);
  Place(o, 100, 100, 400, 60);
  o->AddComponent<UiImage>();
  UiText* shown = o->AddComponent<UiText>();
  TextField* field = o->AddComponent<TextField>();
  field->text = "ab";
  field->text_display = shown;
  field->on_text_changed.bindings.push_back(Binding{Ref<Component>(f.probe), "Text", {}});
  f.Begin();
  EXPECT_EQ(shown->text, "ab");
  Input& in = f.engine->input;

  auto type = [&](const std::string& text, const char* key = nullptr) {
    in.BeginFrame();
    in.text_typed = text;
    if (key) {
      in.PressKey(key);
      in.ReleaseKey(key);
    }
    f.Frame();
  };

  type("x");  // not focused: ignored
  EXPECT_EQ(field->text, "ab");
  f.Press({150, 120});
  f.Release({150, 120});
  EXPECT_TRUE(field->focused());
  type("c\xC3\xA9");  // "cé"
  EXPECT_EQ(field->text, "abc\xC3\xA9");
  type("", "backspace");  // removes both bytes of é
  EXPECT_EQ(field->text, "abc");
  type("\xE2\x82\xAC", "return");  // "€" lands, then return ends the focus
  EXPECT_FALSE(field->focused());
  type("z");
  EXPECT_EQ(field->text, "abc\xE2\x82\xAC");
  EXPECT_EQ(shown->text, field->text);
  EXPECT_EQ(f.probe->texts, (std::vector<std::string>{"abc\xC3\xA9", "abc", "abc\xE2\x82\xAC"}));

  // A press elsewhere ends the focus too.
  f.Press({150, 120});
  f.Release({150, 120});
  EXPECT_TRUE(field->focused());
  f.Press({900, 600});
  EXPECT_FALSE(field->focused());

  std::string s = "\xF0\x9F\x99\x82";  // a four-byte character
  EraseLastCharacter(s);
  EXPECT_EQ(s, "");
  EraseLastCharacter(s);
  EXPECT_EQ(s, "");
}

// --- Scene data --------------------------------------------------------------------------------

TEST(UiSceneData, ControlsLoadFromASceneFileAndRunTheirBindings) {
  auto engine = testing::MakeEngine();
  RegisterUiClasses(ClassRegistry::Global());
  ClassRegistry::Global().Register<UiProbe>();
  const char* scene = R"({"objects": [
    {"id": "probe", "name": "Probe", "components": [{"class": "UiProbe"}]},
    {"name": "Canvas", "components": [{"class": "Canvas", "referenceWidth": 640, "referenceHeight": 360,
                                       "sortingOrder": 2}],
     "children": [
      {"name": "Go", "components": [
        {"class": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-10, 10], "sizeDelta": [80, 30]},
        {"class": "UiImage", "picture": "ui_button", "color": "#ff0000", "raycastTarget": true},
        {"class": "UiText", "text": "Go", "fontSize": 20, "alignment": "center"},
        {"class": "Button", "interactable": true,
         "onClick": [{"target": "#probe", "operation": "Log", "argument": "go"}]}]},
      {"name": "Volume", "components": [
        {"class": "Slider", "minValue": 0, "maxValue": 2, "value": 1,
         "onValueChanged": [{"target": "#probe", "operation": "Value"}]}]},
      {"name": "Field", "components": [
        {"class": "TextField", "text": "hi", "onTextChanged": [{"target": "#probe", "operation": "Text"}]}]}]}
  ]})";
  std::string error;
  ASSERT_TRUE(engine->loader().LoadSceneText("UiData", scene, "scenes/UiData.json", &error)) << error;

  auto* probe = engine->scene().FindFirst<UiProbe>();
  auto* go = engine->scene().Find("Canvas/Go")->GetComponent<UiRect>();
  EXPECT_EQ(go->ScreenRect(), (Rect{1280 - 20 - 160, 20, 160, 60}));  // canvas scale 2
  EXPECT_TRUE(engine->ui().Click("Canvas/Go"));
  engine->scene().Find("Canvas/Volume")->GetComponent<Slider>()->SetValue(1.5f);
  engine->scene().Find("Canvas/Field")->GetComponent<TextField>()->SetText("ho");
  EXPECT_EQ(probe->log, (Log{"go"}));
  EXPECT_EQ(probe->values, (std::vector<float>{1.5f}));
  EXPECT_EQ(probe->texts, (std::vector<std::string>{"ho"}));
}

}  // namespace
}  // namespace grapnel
