// The Caglioti width curve: recovered from exact widths, robust to a doubled peak, constant when there are too few.
#include "peaks/width_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kavri::peaks {
namespace {

// The squared width is u·tan²θ + v·tanθ + w, with θ half of twoTheta. With the values used below,
// 2θ 90° gives √(0.01 − 0.006 + 0.004), about 0.089.
double caglioti(double twoTheta, double u, double v, double w) {
  const double t = std::tan(twoTheta / 2 * std::numbers::pi / 180);
  return std::sqrt(u * t * t + v * t + w);
}

TEST(WidthCurve, RecoversUvwFromExactWidths) {
  std::vector<WidthSample> samples;
  for (double twoTheta = 20; twoTheta < 140; twoTheta += 10)
    samples.push_back({twoTheta, caglioti(twoTheta, 0.01, -0.006, 0.004)});
  const WidthCurve curve = fitWidthCurve(samples, 10, 150);
  ASSERT_TRUE(curve.valid);
  EXPECT_NEAR(curve.u, 0.01, 1e-9);
  EXPECT_NEAR(curve.v, -0.006, 1e-9);
  EXPECT_NEAR(curve.w, 0.004, 1e-9);
}

TEST(WidthCurve, SetsAsideAPeakThatIsTwo) {
  std::vector<WidthSample> samples;
  for (double twoTheta = 20; twoTheta < 140; twoTheta += 10)
    samples.push_back({twoTheta, caglioti(twoTheta, 0.01, -0.006, 0.004)});
  // Index 2 is the sample at 40°, the angle at which the curve is checked below, so any pull from
  // the widened peak would show there.
  samples[2].fwhm *= 1.6;  // an unresolved pair
  const WidthCurve curve = fitWidthCurve(samples, 10, 150);
  EXPECT_EQ(curve.peaksUsed, static_cast<int>(samples.size()) - 1);
  EXPECT_NEAR(curve.fwhmAt(40), caglioti(40, 0.01, -0.006, 0.004), 1e-6);
}

// Of two widths the upper one serves as the median, 0.07 rather than the mean 0.06, and it holds
// at every angle. With no sample at all the curve is marked invalid.
TEST(WidthCurve, TooFewSamplesGiveTheirMedianWidth) {
  const WidthCurve curve = fitWidthCurve({{30, 0.05}, {60, 0.07}}, 10, 90);
  ASSERT_TRUE(curve.valid);
  EXPECT_NEAR(curve.fwhmAt(20), 0.07, 1e-12);
  EXPECT_NEAR(curve.fwhmAt(80), 0.07, 1e-12);
  EXPECT_FALSE(fitWidthCurve({}, 10, 90).valid);
}

}  // namespace
}  // namespace kavri::peaks
