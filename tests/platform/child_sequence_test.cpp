// A sequence awaiting a child sequence: the child runs at once with the parent's waits, the
// parent goes on when it ends, and stopping the parent ends the child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_scene.h"

namespace grapnel {
namespace {

class Teller : public Component {
  GRAPNEL_COMPONENT(Teller)
 public:
  std::vector<std::string> log;
  int child_frames_alive = 0;

  /// Marks the end of a child's frame, however it ends.
  struct Alive {
    int& count;
    explicit Alive(int& c) : count(c) { ++count; }
    ~Alive() { --count; }
  };

  Sequence Part(std::string name, double unscaled) {
    Alive alive(child_frames_alive);
    log.push_back(name + ":in");
    co_await WaitUnscaledSeconds(unscaled);
    log.push_back(name + ":out");
  }
  Sequence Nested() {
    log.push_back("nested:in");
    co_await Part("inner", 0.1);
    co_await NoWait();
    log.push_back("nested:out");
  }
  Sequence NoWait() {
    log.push_back("nowait");
    co_return;
  }
  Sequence Story() {
    log.push_back("story:in");
    co_await Part("a", 0.25);
    log.push_back("story:between");
    co_await Nested();
    co_await WaitSeconds(0.5);
    log.push_back("story:out");
  }
};
void Teller::Describe(ClassBuilder<Teller>& d) { GRAPNEL_SEQUENCES(d, Story); }

struct Fixture {
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  Teller* teller = engine->scene().CreateObject("Teller")->AddComponent<Teller>();
  Fixture() { engine->scene().Begin("Test"); }
  void Run(int frames) { testing::RunFrames(*engine, frames); }
  std::string Last() const { return teller->log.empty() ? "" : teller->log.back(); }
};

TEST(ChildSequences, RunAtOnceWithTheirOwnWaitsAndHandBackToTheParent) {
  Fixture f;
  f.teller->StartSequence("Story");
  EXPECT_EQ(f.teller->log, (std::vector<std::string>{"story:in", "a:in"}));  // up to the child's wait

  f.engine->time.set_scale(0);  // the child's unscaled wait runs while time is held
  f.Run(14);
  EXPECT_EQ(f.Last(), "a:in");
  f.Run(1);  // 15/60 s: the child ends, and the parent runs on into the next child in the same frame
  EXPECT_EQ(f.teller->log, (std::vector<std::string>{"story:in", "a:in", "a:out", "story:between", "nested:in",
                                                     "inner:in"}));
  f.Run(6);  // 0.1 s: the grandchild ends, a child without a wait runs through, then the scaled wait
  EXPECT_EQ(f.Last(), "nested:out");
  f.Run(120);  // held at time scale 0
  EXPECT_EQ(f.Last(), "nested:out");
  f.engine->time.set_scale(1);
  f.Run(30);
  EXPECT_EQ(f.Last(), "story:out");
  EXPECT_FALSE(f.teller->IsSequenceRunning("Story"));
  EXPECT_EQ(f.teller->child_frames_alive, 0);
}

TEST(ChildSequences, StoppingTheParentEndsTheChild) {
  Fixture f;
  f.teller->StartSequence("Story");
  EXPECT_EQ(f.teller->child_frames_alive, 1);
  f.teller->StopSequence("Story");
  EXPECT_EQ(f.teller->child_frames_alive, 0);  // the child's frame went with the parent
  f.Run(60);
  EXPECT_EQ(f.Last(), "a:in");

  f.teller->StartSequence("Story");
  f.teller->object().SetActive(false);  // deactivation ends the whole sequence too
  f.Run(60);
  EXPECT_EQ(f.teller->child_frames_alive, 0);
  EXPECT_EQ(f.Last(), "a:in");
}

}  // namespace
}  // namespace grapnel
