// Random numbers: reproducible from a seed, ranges with their documented ends.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace grapnel {
namespace {

TEST(Random, SameSeedSameStreamAndOtherSeedAnother) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    std::uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // One differing draw in 100 is enough, so a chance match between the streams of 7 and 8 does
    // no harm.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesTheTopAndCoversTheRest) {
  Random r(3);
  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    int v = r.Range(2, 7);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 7);
    ++seen[v - 2];
  }
  // Five values share 5000 draws, about 1000 each; a floor of 800 leaves room for chance but
  // catches a skipped value.
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  Random r(5);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Of 20000 even draws about 20 fall in each outer thousandth.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_FLOAT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace grapnel
