// M(N) and F(N) of one range against values worked out by hand.
#include "evaluate/figures_of_merit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace kavri {
namespace {

// Feeds computeFigureOfMerit with ranges whose sums are chosen so that M and F follow from a short
// calculation, then covers the inputs where a divisor vanishes or the result outgrows an int. The
// sums are totals over the indexed lines; the function divides them by that count itself.
MeritRange range(float limit, int calculated, int indexed, float sumSst, float sumTwoTheta) {
  MeritRange r;
  r.limit = limit;
  r.calculatedLines = calculated;
  r.indexedLines = indexed;
  r.sumDeltaSinSquared = sumSst;
  r.sumDeltaTwoTheta = sumTwoTheta;
  return r;
}

TEST(FigureOfMerit, DeWolffAndSmithSnyderValues) {
  // 20 lines up to sin²θ 0.2, 25 calculated lines, mean |Δsin²θ| 0.0001 and
  // mean |Δ2θ| 0.02°: M = 0.2 / (2·25·0.0001) = 40, F = 20 / (25·0.02) = 40.
  const FigureOfMerit merit = computeFigureOfMerit(range(0.2f, 25, 20, 0.002f, 0.4f), 20, ZeroTest::onSinSquared);
  ASSERT_EQ(merit.computed, 1);
  EXPECT_EQ(merit.M, 40);
  EXPECT_FLOAT_EQ(merit.epsilon, 0.0001f);
  EXPECT_FLOAT_EQ(merit.meanDeltaTwoTheta, 0.02f);
  EXPECT_NEAR(merit.F, 40.0f, 0.001f);
}

TEST(FigureOfMerit, MeritIsRoundedToTheNearestInteger) {
  // 0.1 / (2·30·0.0001) = 16.67 → 17; F = 15 / (30·0.05) = 10.
  const FigureOfMerit merit = computeFigureOfMerit(range(0.1f, 30, 10, 0.001f, 0.5f), 15, ZeroTest::onTwoTheta);
  ASSERT_EQ(merit.computed, 1);
  EXPECT_EQ(merit.M, 17);
  EXPECT_NEAR(merit.F, 10.0f, 0.001f);
}

TEST(FigureOfMerit, RangesWithoutAFigure) {
  struct Case {
    const char* name;
    MeritRange r;
    ZeroTest test;
  };
  // The last case has a nonzero sin²θ sum, so it is the zero 2θ sum, selected by
  // ZeroTest::onTwoTheta, that rules out a figure.
  const Case cases[] = {
      {"no indexed line", range(0.2f, 25, 0, 0.0f, 0.0f), ZeroTest::onSinSquared},
      {"no calculated line", range(0.2f, 0, 5, 0.001f, 0.1f), ZeroTest::onSinSquared},
      {"perfect fit", range(0.2f, 25, 20, 0.0f, 0.0f), ZeroTest::onSinSquared},
      {"M(N) with zero mean 2θ difference", range(0.2f, 25, 20, 1.0e-9f, 0.0f), ZeroTest::onTwoTheta},
  };
  for (const Case& c : cases) EXPECT_EQ(computeFigureOfMerit(c.r, 20, c.test).computed, 0) << c.name;
}

TEST(FigureOfMerit, VanishingTwoThetaDifferenceMakesFUnbounded) {
  // The same zero 2θ sum under onSinSquared still yields a figure: M uses only sin²θ, while F
  // becomes 20 / (25·0).
  const FigureOfMerit merit = computeFigureOfMerit(range(0.2f, 25, 20, 0.002f, 0.0f), 20, ZeroTest::onSinSquared);
  ASSERT_EQ(merit.computed, 1);
  EXPECT_EQ(merit.M, 40);
  EXPECT_TRUE(std::isinf(merit.F));
}

TEST(FigureOfMerit, HugeMeritDoesNotOverflow) {
  // The mean is 5e-32, so M would be 0.2 / (2·25·5e-32) = 8e28. Converting that to int is
  // undefined in C++, hence the expected cap at INT_MAX.
  const FigureOfMerit merit =
      computeFigureOfMerit(range(0.2f, 25, 20, 1.0e-30f, 1.0e-20f), 20, ZeroTest::onSinSquared);
  EXPECT_EQ(merit.M, INT_MAX);
}

}  // namespace
}  // namespace kavri
