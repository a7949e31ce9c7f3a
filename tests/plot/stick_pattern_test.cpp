// What the plot shows: positions in the unit of the data, heights from intensities, calculated lines with the zero.
#include "plot/stick_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/report_fixture.h"

namespace kavri::plot {
namespace {

using testing::tetragonalReport;

// The mP cell has c = 5.9174, longer than the 4.5937 that is the longest spacing of the tP cell,
// so its first calculated line lies at a lower angle than any line of the tP cell.
TEST(StickPattern, AngleDataHaveA2ThetaAxisThatShowsTheUnseenLowAngleLines) {
  const output::IndexReport report = tetragonalReport();
  const verdict::Candidate& mP = report.verdict.candidates[2];  // doubled c: a line below the first observed one
  const double firstObserved = report.data.lines.front().twoTheta;
  const double firstCalculated = verdict::twoThetaOfQ(mP.fit.calculated.front().q, report.data.wavelength);
  // Makes sure the gap really exists; without it an axis fitted to the observed lines alone could
  // pass the checks below.
  ASSERT_LT(firstCalculated, firstObserved - 3.0);
  const PositionAxis axis = positionAxisOf(report.data, {&mP});
  EXPECT_FALSE(axis.dSpacing);
  EXPECT_LT(axis.left, firstCalculated);
  EXPECT_GT(axis.right, report.data.lines.back().twoTheta);
  EXPECT_LT(axis.left, axis.right);
}

TEST(StickPattern, DSpacingDataHaveADAxisDecreasingToTheRight) {
  output::IndexReport report = tetragonalReport();
  // Both units lead to the d axis. Only the unit changes in the loop: the q values stay, and
  // positions follow from them as d = 1/√q.
  for (const input::PositionUnit unit : {input::PositionUnit::dSpacing, input::PositionUnit::inverseDSquared}) {
    report.data.unit = unit;
    const verdict::Candidate& best = report.verdict.candidates[0];
    const PositionAxis axis = positionAxisOf(report.data, {&best});
    ASSERT_TRUE(axis.dSpacing);
    EXPECT_GT(axis.left, axis.right);
    const CandidatePattern pattern = candidatePattern(report.data, best, axis);
    const verdict::ObservedLine& first = report.data.lines.front();
    EXPECT_NEAR(pattern.sticks.front().position, 1.0 / std::sqrt(first.q), 1e-12);
    // Δd of an indexed line: observed − calculated d, which has the sign opposite to Δ2θ.
    const Stick& stick = pattern.sticks.front();
    // The residual is compared with matches[0].qCalc, which needs a line that the cell indexes.
    ASSERT_TRUE(stick.indexed);
    EXPECT_NEAR(stick.residual, 1.0 / std::sqrt(first.q) - 1.0 / std::sqrt(best.fit.matches[0].qCalc), 1e-12);
    // On this axis left is the larger end, so the two bounds change places.
    for (const double d : pattern.calculated) EXPECT_TRUE(d <= axis.left && d >= axis.right) << d;
  }
}

TEST(StickPattern, CalculatedLinesStandOnTheObservedScale) {
  const output::IndexReport report = tetragonalReport();
  const verdict::Candidate& best = report.verdict.candidates[0];
  // The refined zero must be clearly different from 0, or the test could not tell whether the
  // calculated lines include it.
  ASSERT_NEAR(best.fit.zero, 0.02, 0.005);
  const PositionAxis axis = positionAxisOf(report.data, {&best});
  const CandidatePattern pattern = candidatePattern(report.data, best, axis);
  ASSERT_FALSE(pattern.calculated.empty());
  // Every indexed stick has a calculated line under it, the zero point included.
  for (const Stick& stick : pattern.sticks) {
    // The impurity line has no calculated line near it.
    if (!stick.indexed) continue;
    double nearest = 1e9;
    for (const double c : pattern.calculated) nearest = std::min(nearest, std::fabs(c - stick.position));
    // Calculated lines drawn without the zero would lie about 0.02° off and fail this limit, while
    // the errors of ±0.002° in the fixture stay well inside it.
    EXPECT_LT(nearest, 0.01) << stick.number;
    // Stick numbers count from 1 and matches from 0.
    EXPECT_NEAR(stick.residual, best.fit.matches[stick.number - 1].deltaTwoTheta, 1e-12);
  }
}

TEST(StickPattern, HeightsFromIntensitiesOrEqualWhenOneIsMissing) {
  output::IndexReport report = tetragonalReport();
  const PositionAxis axis = positionAxisOf(report.data, {});
  // The fixture's intensities are 100 / (1 + 0.4 i), so the first line is the strongest with
  // height 1 and the second has 1/1.4.
  std::vector<Stick> sticks = observedSticks(report.data, axis);
  EXPECT_DOUBLE_EQ(sticks[0].height, 1.0);
  EXPECT_NEAR(sticks[1].height, 1.0 / 1.4, 1e-12);
  EXPECT_TRUE(hasIntensities(report.data));

  // One missing intensity is enough to give up the scale for the whole pattern, and all sticks
  // become equally high.
  report.data.lines[3].intensity.reset();
  EXPECT_FALSE(hasIntensities(report.data));
  sticks = observedSticks(report.data, axis);
  for (const Stick& s : sticks) EXPECT_DOUBLE_EQ(s.height, 1.0);

  // This also fills the value reset above, so the false below comes from the zeros and not from a
  // missing intensity.
  for (verdict::ObservedLine& line : report.data.lines) line.intensity = 0.0;  // all zero: no scale
  EXPECT_FALSE(hasIntensities(report.data));
}

// With neither lines nor candidates the axis must still have a width, since a scale of zero width
// could not place anything.
TEST(StickPattern, NoLinesStillGiveAnAxis) {
  verdict::ObservedData empty;
  const PositionAxis axis = positionAxisOf(empty, {});
  EXPECT_LT(axis.left, axis.right);
  EXPECT_TRUE(observedSticks(empty, axis).empty());
}

}  // namespace
}  // namespace kavri::plot
