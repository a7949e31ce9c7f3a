// De Wolff's M(20) and F(20) with the lattice's centring: counts of calculated lines against hand-counted cases.
#include "verdict/figures_of_merit.h"

#include <gtest/gtest.h>

#include "synthetic_pattern.h"

namespace kavri::verdict {
namespace {

double qOfCubic(double a, int n) { return n / (a * a); }

TEST(CalculatedLines, CountOnlyTheReflectionsTheCentringAllows) {
  // Cubic, a = 5.43 Å, up to h²+k²+l² = 27 (the line 333/511):
  // P has every n but 7, 15 and 23 (24 lines); F has n = 3, 4, 8, 11, 12,
  // 16, 19, 20, 24, 27 (10); I the even n (2 to 26: 13, n = 14 included).
  const double a = 5.43;
  const UnitCell cell{a, a, a, 90, 90, 90};
  const double limit = qOfCubic(a, 27) * (1 + 1e-9);
  struct Case {
    Centring centring;
    std::size_t lines;
  };
  for (const Case c : {Case{Centring::P, 24}, Case{Centring::F, 10}, Case{Centring::I, 13}}) {
    EXPECT_EQ(calculatedLines(reciprocalMetricOf(cell), c.centring, limit).size(), c.lines)
        << letterOf(c.centring);
  }
}

TEST(CalculatedLines, CoincidentReflectionsAreOneLine) {
  // Hexagonal a = 3, c = 5: 100, 010, 110 and their negatives are one line,
  // and 001 another; in all seven different positions up to 101... count:
  // 100 (Q = 4/27), 001 (1/25), 101, 110 (4/9), 102, 111, 002 ordered by Q.
  const UnitCell cell{3.0, 3.0, 5.0, 90, 90, 120};
  const Matrix3 g = reciprocalMetricOf(cell);
  const double q100 = reflectionQ(g, 1, 0, 0);
  EXPECT_NEAR(q100, 4.0 / 27.0, 1e-12);
  const std::vector<CalculatedLine> lines = calculatedLines(g, Centring::P, q100 * (1 + 1e-9));
  ASSERT_EQ(lines.size(), 2u);  // 001 and 100
  EXPECT_EQ(lines[1].h + lines[1].k, 1);
  EXPECT_EQ(lines[1].l, 0);
  // The friendliest indices stand for the line: no negative index.
  EXPECT_GE(lines[1].h, 0);
  EXPECT_GE(lines[1].k, 0);
}

TEST(MeritFigures, DeWolffAndSmithSnyderOnAFaceCentredPattern) {
  const double a = 5.43;
  testing::PatternRecipe recipe;
  recipe.cell = {a, a, a, 90, 90, 90};
  recipe.centring = Centring::F;
  recipe.lines = 10;
  recipe.alternatingError = 0.01;
  const ObservedData data = testing::syntheticPattern(recipe);
  FitSettings settings;  // no refinement is needed: fit the true cell
  settings.maxCycles = 0;
  LatticeFit fit;
  fit.system = LatticeSystem::cubic;
  fit.centring = Centring::F;
  fit.reciprocalMetric = reciprocalMetricOf(recipe.cell);
  fit.calculated = calculatedLines(fit.reciprocalMetric, Centring::F, qOfTwoTheta(100.0, data.wavelength));
  fit.matches = indexLines(data, fit.calculated, 0.0, 0.035);

  const MeritFigures m = meritFiguresOf(data, fit);
  EXPECT_EQ(m.lines, 10);
  EXPECT_EQ(m.unindexedInFirst, 0);
  EXPECT_EQ(m.calculatedLines, 10);
  EXPECT_NEAR(m.meanDeltaTwoTheta, 0.01, 1e-9);
  // F(10) = 10 / (0.01 · 10) = 100.
  EXPECT_NEAR(m.F, 100.0, 1e-6);
  double sumDeltaQ = 0.0;
  for (int i = 0; i < 10; ++i) sumDeltaQ += std::fabs(data.lines[i].q - fit.matches[i].qCalc);
  // Line 10 lies 0.01° below its reflection; Q_10 is the reflection's.
  const double q10 = fit.matches[9].qCalc;
  EXPECT_NEAR(m.M, q10 / (2.0 * (sumDeltaQ / 10) * 10), 1e-6 * m.M);

  // The same lines judged with a primitive cell: 24 calculated lines, M and F fall by 24/10.
  LatticeFit primitive = fit;
  primitive.centring = Centring::P;
  primitive.calculated = calculatedLines(fit.reciprocalMetric, Centring::P, qOfTwoTheta(100.0, data.wavelength));
  primitive.matches = indexLines(data, primitive.calculated, 0.0, 0.035);
  const MeritFigures p = meritFiguresOf(data, primitive);
  EXPECT_EQ(p.calculatedLines, 24);
  EXPECT_NEAR(p.M * 24, m.M * 10, 1e-6 * m.M);
}

TEST(MeritFigures, UnindexedLinesAreCountedApartAndLeftOutOfTheMeans) {
  const double a = 4.0;
  testing::PatternRecipe recipe;
  recipe.cell = {a, a, a, 90, 90, 90};
  recipe.lines = 12;
  ObservedData data = testing::syntheticPattern(recipe);
  // A foreign line between the 5th and the 6th.
  ObservedLine foreign = data.lines[4];
  foreign.twoTheta += 0.6 * (data.lines[5].twoTheta - data.lines[4].twoTheta);
  foreign.q = qOfTwoTheta(foreign.twoTheta, data.wavelength);
  data.lines.insert(data.lines.begin() + 5, foreign);
  LatticeFit fit;
  fit.reciprocalMetric = reciprocalMetricOf(recipe.cell);
  fit.calculated = calculatedLines(fit.reciprocalMetric, Centring::P, qOfTwoTheta(120.0, data.wavelength));
  fit.matches = indexLines(data, fit.calculated, 0.0, 0.035);
  const MeritFigures m = meritFiguresOf(data, fit);
  EXPECT_EQ(m.lines, 13);
  EXPECT_EQ(m.unindexedInFirst, 1);
  EXPECT_EQ(m.unindexedAll, 1);
  EXPECT_NEAR(m.meanDeltaTwoTheta, 0.0, 1e-9);
}

}  // namespace
}  // namespace kavri::verdict
