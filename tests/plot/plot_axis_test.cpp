// The axis arithmetic of the plots: round steps, ticks on reversed axes, label decimals.
#include "plot/plot_axis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavri::plot {
namespace {

// Values that are already round stay as they are (0.2, 10), and others go up to the next round
// one: 0.21 to 0.5, 7 to 10. Zero, negative numbers and NaN have no such step and give 1.
TEST(PlotAxis, RoundUpGivesOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double value, rounded;
  } cases[] = {{0.0021, 0.005}, {0.005, 0.005}, {0.2, 0.2}, {0.21, 0.5}, {7.0, 10.0}, {10.0, 10.0},
               {0.0, 1.0},      {-3.0, 1.0},    {NAN, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundUp(c.value), c.rounded) << c.value;
}

TEST(PlotAxis, TicksRunFromTheLeftEndOnAReversedAxisToo) {
  const LinearScale twoTheta{11.3, 86.2, 78, 936};
  // 74.9 over 12 is about 6.2, and the next round step is 10, which puts ticks at 20, 30 and so on
  // to 80.
  const std::vector<double> ticks = tickValues(twoTheta, tickStep(86.2 - 11.3, 12));
  ASSERT_FALSE(ticks.empty());
  ASSERT_EQ(ticks.size(), 7u);  // steps of 10
  EXPECT_DOUBLE_EQ(ticks.front(), 20.0);
  EXPECT_DOUBLE_EQ(ticks.back(), 80.0);

  const LinearScale d{6.4, 1.7, 78, 936};  // d decreasing to the right
  // From 6.4 down to 1.7 the multiples of 0.5 are 6.0, 5.5 and so on to 2.0, nine in all.
  const std::vector<double> dTicks = tickValues(d, 0.5);
  ASSERT_EQ(dTicks.size(), 9u);
  EXPECT_DOUBLE_EQ(dTicks.front(), 6.0);
  EXPECT_DOUBLE_EQ(dTicks.back(), 2.0);
  // Pixels grow to the right, so the larger d must get the smaller x.
  EXPECT_LT(d(6.0), d(2.0));
  EXPECT_TRUE(d.contains(3.0));
  EXPECT_FALSE(d.contains(7.0));
}

TEST(PlotAxis, LabelsShowTheDecimalsOfTheStep) {
  EXPECT_EQ(decimalsFor(5.0), 0);
  EXPECT_EQ(decimalsFor(0.5), 1);
  EXPECT_EQ(decimalsFor(0.1), 1);
  EXPECT_EQ(decimalsFor(0.005), 3);
}

}  // namespace
}  // namespace kavri::plot
