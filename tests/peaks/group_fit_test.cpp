// The profile and the group fit: unit-area pseudo-Voigt, the Bragg-law doublet, and exact recovery of noiseless lines.
#include "peaks/group_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "peaks/profile.h"

namespace kavri::peaks {
namespace {

// Degrees to radians, because the angles in these tests are in degrees while std::sin and
// std::asin work in radians.
constexpr double degree = std::numbers::pi / 180;

// Sums the profile in steps of 1/400 of its width. For eta 1 the expected area is 1 −
// 2/π·atan(1/4000), about 0.99984; that shortfall of 1.6e-4 exceeds the 1e-5 tolerance, so the
// tail term cannot be dropped.
TEST(Profile, PseudoVoigtHasUnitAreaAndItsWidth) {
  for (double eta : {0.0, 0.4, 1.0}) {
    const double fwhm = 0.08;
    double area = 0;
    const double step = fwhm / 400;
    for (double x = -2000 * fwhm; x <= 2000 * fwhm; x += step) area += pseudoVoigt(x, fwhm, eta) * step;
    // The Lorentzian's tails beyond ±2000 widths hold 2/π·atan(1/4000) of its area.
    EXPECT_NEAR(area, 1 - eta * 2 / std::numbers::pi * std::atan(1 / 4000.0), 1e-5) << eta;
    EXPECT_NEAR(pseudoVoigt(fwhm / 2, fwhm, eta), 0.5 * pseudoVoigt(0, fwhm, eta), 1e-12) << eta;
    EXPECT_NEAR(heightPerArea(fwhm, eta), pseudoVoigt(0, fwhm, eta), 1e-12);
  }
}

TEST(Profile, DerivativesMatchDifferences) {
  // x lies off the centre because the slope in x is zero at x = 0 by symmetry, and a wrong sign
  // would pass there.
  const double x = 0.031, fwhm = 0.07, eta = 0.35, h = 1e-7;
  const auto terms = pseudoVoigtTerms(x, fwhm, eta);
  EXPECT_NEAR(terms.dValueDx, (pseudoVoigt(x + h, fwhm, eta) - pseudoVoigt(x - h, fwhm, eta)) / (2 * h), 1e-4);
  EXPECT_NEAR(terms.dValueDFwhm, (pseudoVoigt(x, fwhm + h, eta) - pseudoVoigt(x, fwhm - h, eta)) / (2 * h), 1e-4);
  EXPECT_NEAR(terms.dValueDEta, (pseudoVoigt(x, fwhm, eta + h) - pseudoVoigt(x, fwhm, eta - h)) / (2 * h), 1e-6);
}

TEST(Profile, KAlpha2FromTheSameSpacing) {
  const Doublet doublet = doubletOf(Radiation{1.5405981, 1.5444260, 0.5});
  for (double twoTheta : {20.0, 60.0, 120.0}) {
    // Bragg's law gives the spacing d from the first wavelength, and the same d with the second
    // wavelength gives the expected companion angle.
    const double d = 1.5405981 / (2 * std::sin(twoTheta / 2 * degree));
    const double expected = 2 * std::asin(1.5444260 / (2 * d)) / degree;
    double slope = 0;
    EXPECT_NEAR(kAlpha2Position(doublet, twoTheta, &slope), expected, 1e-10);
    const double h = 1e-6;
    EXPECT_NEAR(slope, (kAlpha2Position(doublet, twoTheta + h) - kAlpha2Position(doublet, twoTheta - h)) / (2 * h),
                1e-6);
  }
  // Zero stands for "no companion". Here sin 89.95° times the wavelength ratio 1.0025 exceeds 1,
  // so asin has no value; below, the second wavelength is zero.
  EXPECT_EQ(kAlpha2Position(doublet, 179.9), 0.0);  // θ2 would pass 90°
  EXPECT_EQ(kAlpha2Position(doubletOf(Radiation{1.54, 0, 0.5}), 40.0), 0.0);
}

// With every sigma at 1 the residuals are plain counts. The offset has to be in place before the
// lines, which are added on top of what net already holds.
GroupData noiselessData(const std::vector<ProfileLine>& lines, const Doublet& doublet, double from, double to) {
  GroupData data;
  for (double x = from; x <= to; x += 0.01) {
    data.x.push_back(x);
    data.sigma.push_back(1.0);
  }
  data.net.assign(data.x.size(), 5.0);  // a constant offset the linear correction takes up
  for (const auto& line : lines) addLineToModel(data.net, data.x, line, doublet, +1, 1000);
  return data;
}

TEST(GroupFit, RecoversAnOverlappingDoubletPairExactly) {
  GroupFitSettings settings;
  settings.doublet = doubletOf(Radiation{1.5405981, 1.5444260, 0.5});
  // The lines are 0.09° apart, about one width, and the Kα2 companion of the first falls near
  // 50.13, only 0.04° past the second line. The fit must therefore separate overlapping doublets,
  // not just two single profiles.
  const std::vector<ProfileLine> truth{{50.00, 40.0, 0.080, 0.4}, {50.09, 15.0, 0.080, 0.4}};
  const GroupData data = noiselessData(truth, settings.doublet, 49.5, 50.7);
  // Each start value is off the truth, for instance area 30 for 40 and width 0.1 for 0.08. Results
  // are compared by index, so the start lines stay in the order of the true ones.
  const std::vector<StartLine> start{{{49.99, 30.0, 0.1, 0.5}}, {{50.10, 20.0, 0.1, 0.5}}};
  const GroupFit fit = fitGroup(data, start, settings);
  ASSERT_TRUE(fit.converged);
  ASSERT_EQ(fit.lines.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(fit.lines[k].line.position, truth[k].position, 1e-6);
    EXPECT_NEAR(fit.lines[k].line.area, truth[k].area, 1e-4);
    EXPECT_NEAR(fit.lines[k].line.fwhm, truth[k].fwhm, 1e-6);
    EXPECT_NEAR(fit.lines[k].line.eta, 0.4, 1e-5);
  }
  EXPECT_NEAR(fit.backgroundOffset, 5.0, 1e-4);
  EXPECT_LT(fit.chiSquare, 1e-6);
}

TEST(GroupFit, WidthPriorHoldsAWeakLine) {
  GroupFitSettings settings;
  // 0.06 * 0.06 is the square of the line's true width, so the prior pulls towards the right
  // answer.
  settings.widthPrior = {true, 0, 0, 0.06 * 0.06, 3};
  const std::vector<ProfileLine> truth{{30.0, 10.0, 0.06, 0.5}};
  GroupData data = noiselessData(truth, settings.doublet, 29.6, 30.4);
  // The line is about 130 counts high, or 2.6 of these sigmas. Only the weights change, not the
  // data, so the start width of 0.2 has to be brought down to 0.06 largely by the prior.
  for (auto& s : data.sigma) s = 50.0;  // the line is barely above the noise
  const GroupFit fit = fitGroup(data, {{{30.01, 8.0, 0.2, 0.5}}}, settings);
  EXPECT_NEAR(fit.lines[0].line.fwhm, 0.06, 0.005);
  EXPECT_GT(fit.lines[0].positionEsd, 0.0);
}

}  // namespace
}  // namespace kavri::peaks
