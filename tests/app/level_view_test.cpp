// What chapter 1 shows a player, played in-process frame by frame: before play, the intro camera
// passes over each level's exit and what opens it and shows each in the open view between the
// cinematic bars; in play, along each level's solution, the exit (level 4's jail) never sits under
// the HUD's controls (pull, ability).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/render/rect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "tests/app/real_level.h"

namespace grapnel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSolutionDir = fs::path(GRAPNEL_TEST_DATA_DIR).parent_path() / "solutions";
const std::string kCanvas = "LevelManager/Canvas";
// The intro's cover fills the screen; its two bars hide the top and the bottom.
const std::string kCover = kCanvas + "/StartScreen";
const std::string kBars[] = {kCover + "/TopBar", kCover + "/BottomBar"};
const std::string kControls[] = {kCanvas + "/HUD/Pull", kAbilityButton};
// Past this a solution has long been won.
constexpr float kPlayLimit = 30;

class LevelView : public RealLevel {
 protected:
  /// Runs `scene` with `script`, frame by frame as `grapnel sim` does, calling `each` after every
  /// frame until it returns false or `seconds` have passed.
  template <class F>
  void Play(const std::string& scene, InputScript script, float seconds, F each) {
    Load(scene);
    for (int k = 0; k < static_cast<int>(seconds / kRealFrame); ++k) {
      engine->input.BeginFrame();
      script.ApplyDue(*engine, k * static_cast<double>(kRealFrame));
      engine->Frame(kRealFrame);
      if (!each()) return;
    }
  }

  /// Where `path`'s picture is on the screen, in pixels.
  Rect OnScreen(const std::string& path) {
    const SpriteRenderer* sprite = Obj(path) ? Obj(path)->GetComponent<SpriteRenderer>() : nullptr;
    EXPECT_NE(sprite, nullptr) << path;
    if (!sprite) return {};
    const Rect world = sprite->WorldBounds();
    const Camera* camera = Camera::Main(engine->scene());
    const Vec2 a = camera->WorldToScreen({world.x, world.y, 0});
    const Vec2 b = camera->WorldToScreen({world.x + world.w, world.y + world.h, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  Rect ScreenRectOf(const std::string& path) {
    const UiRect* rect = Obj(path) ? Obj(path)->GetComponent<UiRect>() : nullptr;
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect() : Rect{};
  }
  /// Wholly on the screen and under none of the cinematic bars.
  bool InOpenView(const Rect& r) {
    const Rect screen = ScreenRectOf(kCover);
    if (r.x < screen.x || r.y < screen.y || r.x + r.w > screen.x + screen.w || r.y + r.h > screen.y + screen.h)
      return false;
    for (const std::string& bar : kBars)
      if (Active(bar) && ScreenRectOf(bar).Overlaps(r)) return false;
    return true;
  }
};

InputScript ScriptOf(const std::string& text) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(InputScript::Parse(text, "intro", &script, &error)) << error;
  return script;
}

TEST_F(LevelView, ChapterOneIntrosShowTheExitAndWhatOpensIt) {
  struct Intro {
    const char* scene;
    std::vector<std::string> shown;  // objects with a picture
  } intros[] = {{"C1Level1", {"ExitGate/Gate"}},
                {"C1Level2", {"ExitGate/Gate", "ExitGate/Plate"}},
                {"C1Level3", {"ExitGate/Gate", "ExitGate/Lever"}},
                {"C1Level4", {"Jail/Cage", "Key"}}};
  // A friend, then the info screen closes: the intro runs to its end untouched.
  const std::string opening = "1.4 click " + kFriendPages + "Regular/Friend0\n1.6 key y\n";
  for (const Intro& intro : intros) {
    SCOPED_TRACE(intro.scene);
    std::vector<bool> seen(intro.shown.size(), false);
    bool intro_ran = false;
    Play(intro.scene, ScriptOf(opening), kPlayLimit, [&] {
      if (manager()->screen_closed() && !Active(kCanvas + "/InfoScreen")) {
        if (Active(kCanvas + "/HUD/Pull") || !Active(kCover)) return false;  // the intro is over
        intro_ran = true;
        for (std::size_t i = 0; i < intro.shown.size(); ++i)
          if (InOpenView(OnScreen(intro.shown[i]))) seen[i] = true;
      }
      return true;
    });
    EXPECT_TRUE(intro_ran);
    for (std::size_t i = 0; i < intro.shown.size(); ++i) EXPECT_TRUE(seen[i]) << intro.shown[i] << " never in view";
  }
}

TEST_F(LevelView, ExitsStayClearOfTheControlsAlongEachSolution) {
  struct Exit {
    const char* scene;
    const char* picture;
  } exits[] = {{"C1Level1", "ExitGate/Gate"},
               {"C1Level2", "ExitGate/Gate"},
               {"C1Level3", "ExitGate/Gate"},
               {"C1Level4", "Jail/Cage"}};
  for (const Exit& e : exits) {
    SCOPED_TRACE(e.scene);
    InputScript solution;
    std::string error;
    ASSERT_TRUE(InputScript::Load((kSolutionDir / (std::string(e.scene) + ".input")).string(), &solution, &error))
        << error;
    int frames_in_play = 0;
    bool won = false;
    Play(e.scene, solution, kPlayLimit, [&] {
      if (hero()->GameWon) {
        won = true;
        return false;
      }
      if (!Active(kControls[0])) return true;  // not in play yet
      ++frames_in_play;
      const Rect exit = OnScreen(e.picture);
      for (const std::string& control : kControls)
        if (Active(control) && ScreenRectOf(control).Overlaps(exit)) {
          const Rect c = ScreenRectOf(control);
          ADD_FAILURE() << "the exit (" << exit.x << ", " << exit.y << ", " << exit.w << " x " << exit.h << ") is under "
                        << control << " (" << c.x << ", " << c.y << ", " << c.w << " x " << c.h << ") at frame "
                        << frames_in_play << " of play";
          return false;
        }
      return true;
    });
    EXPECT_TRUE(won);
    EXPECT_GT(frames_in_play, 0);
  }
}

}  // namespace
}  // namespace grapnel::testing
