// Zero corrections worth searching: estimates from orders of reflections, refined zeros, and the grid.
#include "passes/zero_corrections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../verdict/synthetic_pattern.h"

namespace kavri::passes {
namespace {

// Makes synthetic patterns with a known zero shift and checks that the estimates recover it and
// that the grid covers the remaining range. The estimates come first and are handed to the grid,
// which leaves out points close to them. An empty list of estimates gives the full grid, whose
// step depends on the wavelength.
TEST(ZeroEstimates, OrdersOfACubicPatternGiveItsShift) {
  for (const double shift : {0.12, -0.08, 0.03}) {
    verdict::testing::PatternRecipe recipe;
    recipe.cell = {4.1569, 4.1569, 4.1569, 90, 90, 90};
    recipe.lines = 20;
    recipe.zero = shift;
    const std::vector<double> estimates = zeroEstimatesFromOrders(verdict::testing::syntheticPattern(recipe));
    ASSERT_FALSE(estimates.empty()) << shift;
    EXPECT_NEAR(estimates.front(), shift, 0.002) << shift;
  }
}

TEST(ZeroCorrections, EstimatesFirstThenTheRestOfTheGrid) {
  verdict::testing::PatternRecipe recipe;
  recipe.cell = {4.1569, 4.1569, 4.1569, 90, 90, 90};
  recipe.zero = 0.118;
  const verdict::ObservedData data = verdict::testing::syntheticPattern(recipe);
  // The empty verdict offers no refined zero, so the estimate has to come from the pattern.
  const std::vector<double> estimated = estimatedZeroCorrections(data, verdict::Verdict{});
  ASSERT_FALSE(estimated.empty());
  EXPECT_NEAR(estimated.front(), 0.118, 0.002);
  EXPECT_LE(estimated.size(), static_cast<std::size_t>(mostEstimatedCorrections));

  // The range holds ten points without 0, and dropping 0.10 leaves nine. The estimate may be 0.002
  // off without changing which points go.
  const std::vector<double> grid = zeroGridCorrections(data, estimated, innerZeroRange);
  // Steps of 0.05 from -0.25 to +0.25, without 0 and without the points
  // within half a step of the estimate (0.10 and 0.15 lie 0.018 and 0.032 off).
  EXPECT_EQ(grid.size(), 9u);
  for (double g : grid) {
    EXPECT_GT(std::fabs(g), 0.025);
    EXPECT_LE(std::fabs(g), 0.25 + 1e-9);
    EXPECT_GE(std::fabs(g - 0.118), 0.025) << g;
  }
}

TEST(ZeroCorrections, AShortWavelengthGetsTheFinerGrid) {
  verdict::testing::PatternRecipe recipe;
  recipe.cell = {5.431, 5.431, 5.431, 90, 90, 90};
  recipe.centring = verdict::Centring::F;
  recipe.wavelength = 0.7093171;
  const std::vector<double> grid = zeroGridCorrections(verdict::testing::syntheticPattern(recipe), {});
  // Ten points on either side in steps of 0.025 make 20, and five more on either side in steps of
  // 0.05 make 30.
  EXPECT_EQ(grid.size(), 30u);  // ±0.025 ... ±0.25, then ±0.275 ... ±0.475
}

TEST(ZeroCorrections, TheWholeGridReachesHalfADegree) {
  verdict::testing::PatternRecipe recipe;
  recipe.cell = {4.1569, 4.1569, 4.1569, 90, 90, 90};
  const std::vector<double> grid = zeroGridCorrections(verdict::testing::syntheticPattern(recipe), {});
  ASSERT_EQ(grid.size(), 16u);  // ±0.05 ... ±0.25, then ±0.3, ±0.4, ±0.5
  // The magnitude is compared because either sign may come first.
  EXPECT_NEAR(std::fabs(grid.front()), 0.05, 1e-9);  // nearest to 0 first
  EXPECT_NEAR(std::fabs(grid.back()), 0.5, 1e-9);
}

}  // namespace
}  // namespace kavri::passes
