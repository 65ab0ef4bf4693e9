// Timed calls and timed sequences: names, cancelling, time scale and object lifetime.
#include <gtest/gtest.h>

#include <vector>

#include "test_scene.h"

namespace grapnel {
namespace {

class Recorder : public Component {
  GRAPNEL_COMPONENT(Recorder)
 public:
  int pings = 0;
  std::vector<std::string> log;
  void Ping() { ++pings; log.push_back("ping@" + std::to_string(engine().time.frame())); }
  Sequence Steps() {
    log.push_back("begin");
    co_await WaitSeconds(0.5);
    log.push_back("half");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitUnscaledSeconds(0.25);
    log.push_back("end");
  }
  Sequence Forever() {
    for (;;) {
      ++pings;
      co_await NextFrame();
    }
  }
};

void Recorder::Describe(ClassBuilder<Recorder>& d) {
  GRAPNEL_FIELDS(d, pings);
  GRAPNEL_OPERATIONS(d, Ping);
  GRAPNEL_SEQUENCES(d, Steps);
  GRAPNEL_SEQUENCES(d, Forever);
}

struct Fixture {
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  SceneObject* object = engine->scene().CreateObject("Rec");
  Recorder* rec = object->AddComponent<Recorder>();
  Fixture() { engine->scene().Begin("Test"); }
  void Run(int frames) { testing::RunFrames(*engine, frames); }
};

TEST(TimedCalls, RunAfterDelayInScaledTime) {
  Fixture f;
  f.rec->Invoke("Ping", 0.1f);
  f.Run(5);  // 5/60 s < 0.1 s
  EXPECT_EQ(f.rec->pings, 0);
  f.Run(2);
  EXPECT_EQ(f.rec->pings, 1);
  f.Run(30);
  EXPECT_EQ(f.rec->pings, 1);
}

TEST(TimedCalls, SameNameTwiceGivesTwoCallsAndCancelRemovesBoth) {
  Fixture f;
  f.rec->Invoke("Ping", 0.05f);
  f.rec->Invoke("Ping", 0.2f);
  f.Run(6);
  EXPECT_EQ(f.rec->pings, 1);
  EXPECT_TRUE(f.rec->IsInvoking("Ping"));
  f.rec->Invoke("Ping", 0.5f);
  f.rec->CancelInvoke("Ping");
  EXPECT_FALSE(f.rec->IsInvoking("Ping"));
  f.Run(60);
  EXPECT_EQ(f.rec->pings, 1);
}

TEST(TimedCalls, RepeatingAndHeldAtTimeScaleZero) {
  Fixture f;
  f.rec->InvokeRepeating("Ping", 0.1f, 0.1f);
  f.Run(60);  // 1 s: calls at 0.1 .. 1.0
  EXPECT_EQ(f.rec->pings, 10);
  f.engine->time.set_scale(0);
  f.Run(120);
  EXPECT_EQ(f.rec->pings, 10);
  f.engine->time.set_scale(1);
  f.Run(7);
  EXPECT_EQ(f.rec->pings, 11);
}

TEST(TimedCalls, SurviveDeactivationAndEndWithTheComponent) {
  Fixture f;
  f.rec->Invoke("Ping", 0.1f);
  f.object->SetActive(false);
  f.Run(10);
  EXPECT_EQ(f.rec->pings, 1);
  f.rec->Invoke("Ping", 0.1f);
  f.engine->scene().Destroy(f.object);
  f.Run(10);  // no crash: the call ends with its component
  EXPECT_EQ(f.engine->scene().timed_calls().pending(), 0u);
}

TEST(TimedCalls, UnknownOperationIsAProgrammingError) {
  Fixture f;
  EXPECT_THROW(f.rec->Invoke("NoSuch", 1), std::invalid_argument);
}

TEST(Sequences, RunAtOnceToFirstWaitThenFollowEachWaitKind) {
  Fixture f;
  f.rec->StartSequence("Steps");
  EXPECT_EQ(f.rec->log, std::vector<std::string>{"begin"});
  f.Run(29);  // 29/60 s < 0.5 s
  EXPECT_EQ(f.rec->log.size(), 1u);
  f.Run(1);
  EXPECT_EQ(f.rec->log.back(), "half");
  f.Run(1);
  EXPECT_EQ(f.rec->log.back(), "frame");
  f.engine->time.set_scale(0);  // the unscaled wait goes on at time scale 0
  f.Run(15);
  EXPECT_EQ(f.rec->log.back(), "end");
  EXPECT_FALSE(f.rec->IsSequenceRunning("Steps"));
}

TEST(Sequences, ScaledWaitHoldsAtTimeScaleZero) {
  Fixture f;
  f.rec->StartSequence("Steps");
  f.engine->time.set_scale(0);
  f.Run(120);
  EXPECT_EQ(f.rec->log.size(), 1u);
}

TEST(Sequences, StopByNameStopsEveryInstance) {
  Fixture f;
  f.rec->StartSequence("Forever");
  f.rec->StartSequence("Forever");
  EXPECT_EQ(f.rec->pings, 2);
  f.Run(1);
  EXPECT_EQ(f.rec->pings, 4);
  f.rec->StopSequence("Forever");
  f.Run(5);
  EXPECT_EQ(f.rec->pings, 4);
}

TEST(Sequences, EndWhenTheObjectIsDeactivatedOrDestroyed) {
  Fixture f;
  f.rec->StartSequence("Forever");
  f.object->SetActive(false);
  f.object->SetActive(true);
  f.Run(3);
  EXPECT_EQ(f.rec->pings, 1);

  SceneObject* child = f.engine->scene().CreateObject("Child", f.object);
  auto* child_rec = child->AddComponent<Recorder>();
  child_rec->StartSequence("Forever");
  f.object->SetActive(false);  // a parent's deactivation reaches the child
  f.object->SetActive(true);
  f.Run(2);
  EXPECT_EQ(child_rec->pings, 1);

  f.rec->StartSequence("Forever");
  f.engine->scene().Destroy(f.object);
  f.Run(3);
  EXPECT_EQ(f.engine->scene().sequences().running(), 0u);
}

TEST(Sequences, StopAllAndSelfStop) {
  Fixture f;
  f.rec->StartSequence("Forever");
  f.rec->StartSequence("Steps");
  f.rec->StopAllSequences();
  f.Run(60);
  EXPECT_EQ(f.rec->pings, 1);
  EXPECT_EQ(f.rec->log, std::vector<std::string>{"begin"});
}

}  // namespace
}  // namespace grapnel
