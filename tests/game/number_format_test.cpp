// The labels' number formats.
#include <gtest/gtest.h>

#include "game/number_format.h"

namespace grapnel {
namespace {

// Runs each value through the three label formatters and compares exact text, so rounding, digit
// grouping and sign are checked together.
TEST(NumberFormat, FormatsAsTheLabelsShowThem) {
  struct Case {
    float value;
    // Thousands are grouped by commas here, unlike in the other two formats.
    const char* time;
    const char* two;
    const char* whole;
  };
  // Whole numbers round halves away from zero (-2.5 gives -3) and start from the value itself, so
  // 3.499 gives 3 although it shows as 3.50.
  const Case cases[] = {
      {0, "0.00", "0.00", "0"},
      {4.5f, "4.50", "4.50", "5"},
      {3.499f, "3.50", "3.50", "3"},
      {59.996f, "60.00", "60.00", "60"},
      {1234.5f, "1,234.50", "1234.50", "1235"},
      {1234567.0f, "1,234,567.00", "1234567.00", "1234567"},
      {-0.001f, "0.00", "0.00", "0"},
      {-2.5f, "-2.50", "-2.50", "-3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTime(c.value), c.time) << c.value;
    EXPECT_EQ(FormatTwoDecimals(c.value), c.two) << c.value;
    EXPECT_EQ(FormatWhole(c.value), c.whole) << c.value;
  }
}

}  // namespace
}  // namespace grapnel
