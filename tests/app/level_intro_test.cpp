// What chapter 1 shows a player: before play, the intro camera passes over each level's exit and the
// objects that open it and shows each in the open view between the cinematic bars; in play, along
// each level's solution, the exit never sits under the HUD's controls (pull, ability).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim_harness.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;
using testing::Sim;
using testing::SimResult;

// The level camera: orthographic size 5.5 on a 16:9 view, and the intro's cinematic bars of 90 of
// 720 reference pixels at the top and the bottom.
constexpr float kHalfHeight = 5.5f;
constexpr float kHalfWidth = kHalfHeight * 16.0f / 9.0f;
constexpr float kBar = 2 * kHalfHeight * 90.0f / 720.0f;
// An object counts as shown when its centre is this far inside the open view.
constexpr float kInside = 0.5f;
// The info screen closes at this time; the intro is sampled this often until its end.
constexpr float kIntroStart = 1.6f;
constexpr float kSampleStep = 0.25f;
constexpr const char* kCamera = "LevelManager/CameraFollow/Main Camera";
// The UI's reference size, and how often a solution is sampled on its way to the win.
constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;
constexpr float kPlayStep = 0.5f;
constexpr float kPlayLimit = 30;
const fs::path kSolutionDir = fs::path(GRAPNEL_TEST_DATA_DIR).parent_path() / "solutions";
// The controls in the bottom-right corner; both are anchored and pivoted there.
const char* const kControls[] = {"LevelManager/Canvas/HUD/Pull", "LevelManager/Player/HeroCanvas/AbilityButton"};
constexpr const char* kGate = "ExitGate/Gate";

struct Intro {
  const char* scene;
  std::vector<std::string> shown;  // object paths
};

fs::path IntroInput() {
  const fs::path path = fs::temp_directory_path() / ("grapnel_intro_" + std::to_string(::getpid()) + ".input");
  std::ofstream(path) << "1.4 click LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Regular/Friend0\n"
                      << kIntroStart << " key y\n";
  return path;
}

nlohmann::json DumpAt(const std::string& scene, const fs::path& input, float seconds, const std::string& list) {
  SimResult r = Sim({"--scene", scene, "--input", input.string(), "--seconds", std::to_string(seconds), "--dump", list});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

bool InOpenView(const nlohmann::json& camera, const nlohmann::json& at) {
  const float dx = std::fabs(at[0].get<float>() - camera[0].get<float>());
  const float dy = std::fabs(at[1].get<float>() - camera[1].get<float>());
  return dx <= kHalfWidth - kInside && dy <= kHalfHeight - kBar - kInside;
}

TEST(LevelIntro, ChapterOneIntrosShowTheExitAndWhatOpensIt) {
  const Intro intros[] = {{"C1Level1", {"ExitGate/Gate"}},
                          {"C1Level2", {"ExitGate/Gate", "ExitGate/Plate"}},
                          {"C1Level3", {"ExitGate/Gate", "ExitGate/Lever"}},
                          {"C1Level4", {"Jail", "Key"}}};
  const fs::path input = IntroInput();
  for (const Intro& intro : intros) {
    SCOPED_TRACE(intro.scene);
    std::string list = std::string(kCamera) + ".position,Manager.Timer";
    for (const std::string& path : intro.shown) list += "," + path + ".position";
    const float length = DumpAt(intro.scene, input, 0, "Manager.Timer")["Manager.Timer"].get<float>();
    std::vector<bool> seen(intro.shown.size(), false);
    for (float t = kIntroStart + kSampleStep; t < kIntroStart + length; t += kSampleStep) {
      const nlohmann::json dump = DumpAt(intro.scene, input, t, list);
      for (std::size_t i = 0; i < intro.shown.size(); ++i)
        if (InOpenView(dump[std::string(kCamera) + ".position"], dump[intro.shown[i] + ".position"])) seen[i] = true;
    }
    for (std::size_t i = 0; i < intro.shown.size(); ++i) EXPECT_TRUE(seen[i]) << intro.shown[i] << " never in view";
  }
  fs::remove(input);
}

struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

TEST(LevelIntro, ExitsStayClearOfTheControlsAlongEachSolution) {
  for (const char* scene : {"C1Level1", "C1Level2", "C1Level3"}) {
    SCOPED_TRACE(scene);
    const fs::path solution = kSolutionDir / (std::string(scene) + ".input");
    std::string layout = std::string(kGate) + ":SpriteRenderer.size," + kCamera + ":Camera.orthographicSize";
    for (const char* control : kControls)
      layout += std::string(",") + control + ":UiRect.anchoredPosition," + control + ":UiRect.sizeDelta," + control +
                ":UiRect.anchorMin," + control + ":UiRect.pivot";
    const nlohmann::json fixed = DumpAt(scene, solution, 0, layout);
    std::vector<Box> controls;
    for (const char* control : kControls) {
      const std::string c = control;
      ASSERT_EQ(fixed[c + ":UiRect.anchorMin"], nlohmann::json::parse("[1.0, 0.0]")) << c;
      ASSERT_EQ(fixed[c + ":UiRect.pivot"], nlohmann::json::parse("[1.0, 0.0]")) << c;
      const auto& at = fixed[c + ":UiRect.anchoredPosition"];
      const auto& size = fixed[c + ":UiRect.sizeDelta"];
      const float right = kReferenceWidth + at[0].get<float>(), bottom = at[1].get<float>();
      controls.push_back({right - size[0].get<float>(), bottom, right, bottom + size[1].get<float>()});
    }
    const float half_w = fixed[std::string(kGate) + ":SpriteRenderer.size"][0].get<float>() / 2;
    const float half_h = fixed[std::string(kGate) + ":SpriteRenderer.size"][1].get<float>() / 2;
    const float pixels = kReferenceHeight / (2 * fixed[std::string(kCamera) + ":Camera.orthographicSize"].get<float>());

    const std::string list = std::string(kCamera) + ".position," + kGate + ".position," + kControls[0] +
                             ".active,Player.GameWon";
    int samples = 0;
    for (float t = kPlayStep; t < kPlayLimit; t += kPlayStep) {
      const nlohmann::json dump = DumpAt(scene, solution, t, list);
      if (dump.value("Player.GameWon", false)) break;
      if (!dump.value(std::string(kControls[0]) + ".active", false)) continue;  // not in play yet
      ++samples;
      const auto& cam = dump[std::string(kCamera) + ".position"];
      const auto& gate = dump[std::string(kGate) + ".position"];
      const float cx = kReferenceWidth / 2 + (gate[0].get<float>() - cam[0].get<float>()) * pixels;
      const float cy = kReferenceHeight / 2 + (gate[1].get<float>() - cam[1].get<float>()) * pixels;
      const Box exit{cx - half_w * pixels, cy - half_h * pixels, cx + half_w * pixels, cy + half_h * pixels};
      for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_FALSE(exit.Overlaps(controls[i])) << "at " << t << " s the exit is under " << kControls[i];
    }
    EXPECT_GT(samples, 0) << "the solution never reached play";
  }
}

}  // namespace
}  // namespace grapnel
