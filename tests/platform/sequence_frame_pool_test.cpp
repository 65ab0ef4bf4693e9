// The recycling pool of sequence frames: an ended sequence's frame serves the next sequence of its
// size, frames are released when a scene unloads, and sequences keep working across loads.
#include "platform/sequence_frame_pool.h"

#include <gtest/gtest.h>

#include "test_scene.h"

namespace grapnel {
namespace {

namespace pool = sequence_frame_pool;

class Waiter : public Component {
  GRAPNEL_COMPONENT(Waiter)
 public:
  int ended = 0;
  Sequence Wait() {
    co_await WaitSeconds(0.1);
    ++ended;
  }
};
void Waiter::Describe(ClassBuilder<Waiter>& d) { GRAPNEL_SEQUENCES(d, Wait); }

TEST(SequenceFramePool, AFreedFrameServesTheNextFrameOfItsSizeClassOnly) {
  pool::ReleaseParked();
  void* first = pool::Allocate(100);
  pool::Free(first, 100);
  EXPECT_EQ(pool::FramesParked(), 1u);
  // 65..128 bytes share a class; 129 bytes is the next one.
  void* other_class = pool::Allocate(129);
  EXPECT_NE(other_class, first);
  void* same_class = pool::Allocate(128);
  EXPECT_EQ(same_class, first);
  EXPECT_EQ(pool::FramesParked(), 0u);
  pool::Free(same_class, 128);
  pool::Free(other_class, 129);
  // Frames too large for a class come and go through the heap, never parked.
  void* large = pool::Allocate(pool::kLargestPooledBytes + 1);
  pool::Free(large, pool::kLargestPooledBytes + 1);
  EXPECT_EQ(pool::FramesParked(), 2u);
  pool::ReleaseParked();
  EXPECT_EQ(pool::FramesParked(), 0u);
}

TEST(SequenceFramePool, SequencesReuseFramesWithinASceneAndReleaseThemAtUnload) {
  const std::size_t in_use_before = pool::FramesInUse();
  {
    auto engine = testing::MakeEngine();
    Scene& scene = engine->scene();
    auto* waiter = scene.CreateObject("Waiter")->AddComponent<Waiter>();
    scene.Begin("First");
    pool::ReleaseParked();
    for (int round = 1; round <= 3; ++round) {
      waiter->StartSequence("Wait");
      EXPECT_EQ(pool::FramesParked(), 0u) << "round " << round << " took the parked frame";
      testing::RunFrames(*engine, 10);
      EXPECT_EQ(waiter->ended, round);
      EXPECT_EQ(pool::FramesParked(), 1u);
    }
    // Unloading the scene hands the parked frames back; the next scene's sequences still run.
    scene.BeginStaging();
    scene.CommitStaging("Second");
    EXPECT_EQ(pool::FramesParked(), 0u);
    auto* next = scene.CreateObject("Waiter")->AddComponent<Waiter>();
    next->StartSequence("Wait");
    // A sequence still running when its scene ends gives its frame back too.
    auto* cut_short = scene.CreateObject("Cut short")->AddComponent<Waiter>();
    cut_short->StartSequence("Wait");
    testing::RunFrames(*engine, 10);
    EXPECT_EQ(next->ended, 1);
    cut_short->StartSequence("Wait");
    EXPECT_EQ(pool::FramesInUse(), in_use_before + 1);
  }
  EXPECT_EQ(pool::FramesInUse(), in_use_before);
  pool::ReleaseParked();
}

}  // namespace
}  // namespace grapnel
