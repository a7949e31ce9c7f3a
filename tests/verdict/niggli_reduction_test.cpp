// Niggli reduction: hand-worked reduced cells, invariance under changes of basis, and its limits.
#include "verdict/niggli_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "verdict/basis_changes.h"
#include "verdict/centring_translations.h"

namespace kavri::verdict {
namespace {

using testing::awkwardBases;
using testing::randomUnimodular;
using testing::relativeDifference;

// The metric of the six scalars of Křivý & Gruber (A, B, C, ξ, η, ζ).
Matrix3 metricOfScalars(double A, double B, double C, double xi, double eta, double zeta) {
  return {{{A, zeta / 2, eta / 2}, {zeta / 2, B, xi / 2}, {eta / 2, xi / 2, C}}};
}

// The metric of a basis given by the Cartesian coordinates of its rows.
Matrix3 metricOfRows(const Matrix3& rows) { return multiply(rows, transpose(rows)); }

void expectSameCell(const UnitCell& actual, const UnitCell& expected, double edge, double angle) {
  EXPECT_NEAR(actual.a, expected.a, edge);
  EXPECT_NEAR(actual.b, expected.b, edge);
  EXPECT_NEAR(actual.c, expected.c, edge);
  EXPECT_NEAR(actual.alpha, expected.alpha, angle);
  EXPECT_NEAR(actual.beta, expected.beta, angle);
  EXPECT_NEAR(actual.gamma, expected.gamma, angle);
}

void expectValidReduction(const NiggliReduction& reduction, const Matrix3& input) {
  EXPECT_TRUE(reduction.converged);
  EXPECT_TRUE(isNiggliReduced(reduction.metric));
  EXPECT_EQ(determinant(reduction.transformation), 1);
  EXPECT_LT(relativeDifference(transformMetric(input, toReal(reduction.transformation)), reduction.metric), 1e-12);
}

TEST(NiggliReduction, HandWorkedCellsReduceToTheirNiggliCell) {
  const double root3 = std::sqrt(3.0);
  struct Case {
    const char* name;
    Matrix3 input;
    UnitCell reduced;
    double edge, angle;  // how closely the expected cell is known
  };
  const Case cases[] = {
      // The worked example of Křivý & Gruber (1976), (A, B, C, ξ, η, ζ) = (9, 27, 4, −5, −4, −22).
      // Reduced by hand, T = (c, a + c, 2a + b + 2c), to (4, 9, 9, 9, 3, 4), type I on the
      // boundaries B = C, ξ = B and ζ = A; the only Niggli cell among all bases with
      // entries up to 2.
      {"Krivy-Gruber", metricOfScalars(9, 27, 4, -5, -4, -22), cellOf(metricOfScalars(4, 9, 9, 9, 3, 4)), 1e-12,
       1e-9},
      // Cubic F, a = 4, in the primitive basis (0,2,2), (2,0,2), (4,4,4): the rhombohedral
      // cell of 60° (International Tables reduced form 1).
      {"cF primitive", metricOfRows({{{0, 2, 2}, {2, 0, 2}, {4, 4, 4}}}), {std::sqrt(8.0), std::sqrt(8.0), std::sqrt(8.0), 60, 60, 60},
       1e-12, 1e-9},
      // Cubic I, a = 4, in the basis (−2,2,2), (2,−2,2), (2,2,2): the cell of 109.47°
      // (form 5), on the boundary ξ + η + ζ + A + B = 0.
      {"cI primitive", metricOfRows({{{-2, 2, 2}, {2, -2, 2}, {2, 2, 2}}}),
       {2 * root3, 2 * root3, 2 * root3, 109.47122063, 109.47122063, 109.47122063}, 1e-12, 1e-7},
      // Orthorhombic 3 × 4 × 5 as (a, b + 2a, c − b + a): back to a, b, c with all products zero.
      {"oP sheared", metricOfRows({{{3, 0, 0}, {6, 4, 0}, {3, -4, 5}}}), {3, 4, 5, 90, 90, 90}, 1e-12, 1e-9},
      // Hexagonal a = 3, c = 5 as (a, a + b, c + a): the cell with γ = 120°, type II.
      {"hP sheared", metricOfRows({{{3, 0, 0}, {1.5, 1.5 * root3, 0}, {3, 0, 5}}}), {3, 3, 5, 90, 90, 120}, 1e-12,
       1e-9},
      // The C-centred monoclinic cell a 6.0, b 10.5, c 4.0 Å, β 126° in its primitive basis,
      // with the reduced cell quoted in issue 13 (to the digits quoted).
      {"mC primitive", transformMetric(metricOf({6.0, 10.5, 4.0, 90, 126, 90}), primitiveFromCentred(Centring::C)),
       {4.0, 4.8771, 6.0467, 111.79, 106.96, 95.57}, 1e-4, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NiggliReduction reduction = niggliReduce(c.input);
    expectValidReduction(reduction, c.input);
    expectSameCell(cellOf(reduction.metric), c.reduced, c.edge, c.angle);
  }
}

TEST(NiggliReduction, AnyBasisOfTheLatticeGivesTheSameReducedMetric) {
  const UnitCell cells[] = {
      {5.1, 6.2, 7.3, 80, 95, 103},     {4.4, 9.1, 6.3, 90, 117, 90},  {3.2, 3.2, 5.2, 90, 90, 120},
      {4.1, 4.1, 4.1, 90, 90, 90},      {4.0, 4.0, 4.0, 60, 60, 60},   {3.9, 3.9, 6.2422, 108.203, 108.203, 90},
      {7.0, 7.0, 7.0, 109.47, 109.47, 109.47},
  };
  std::mt19937 rng(13);
  for (const UnitCell& cell : cells) {
    const Matrix3 reference = niggliReduce(metricOf(cell)).metric;
    std::vector<IntegerMatrix3> bases = awkwardBases();
    for (int i = 0; i < 10; ++i) bases.push_back(randomUnimodular(rng, 3));
    for (const IntegerMatrix3& basis : bases) {
      const Matrix3 input = transformMetric(metricOf(cell), toReal(basis));
      const NiggliReduction reduction = niggliReduce(input);
      SCOPED_TRACE(::testing::Message() << cell.a << " " << cell.b << " " << cell.c << " in basis " << basis[0][0]
                                        << basis[0][1] << basis[0][2] << "/" << basis[1][0] << basis[1][1]
                                        << basis[1][2] << "/" << basis[2][0] << basis[2][1] << basis[2][2]);
      expectValidReduction(reduction, input);
      EXPECT_LT(relativeDifference(reduction.metric, reference), 1e-9);
    }
  }
}

TEST(NiggliReduction, BadlySkewedBasisStillReduces) {
  // (a, b, c) → (a + 20b + 13c, b + 7c, c) and a further shear: entries up to 60.
  const IntegerMatrix3 skew{{{1, 20, 13}, {0, 1, 7}, {3, 60, 40}}};
  ASSERT_EQ(determinant(skew), 1);
  const UnitCell cell{4.4, 9.1, 6.3, 90, 117, 90};
  const Matrix3 input = transformMetric(metricOf(cell), toReal(skew));
  const NiggliReduction reduction = niggliReduce(input);
  expectValidReduction(reduction, input);
  // The skewed metric's entries are some 10⁴ times the reduced ones; their rounding remains.
  EXPECT_LT(relativeDifference(reduction.metric, niggliReduce(metricOf(cell)).metric), 1e-7);
  EXPECT_LT(reduction.iterations, niggliIterationLimit);
}

TEST(NiggliReduction, StopsAtTheIterationLimitWithAMetricOfTheSameLattice) {
  const IntegerMatrix3 skew{{{1, 20, 13}, {0, 1, 7}, {3, 60, 40}}};
  const Matrix3 input = transformMetric(metricOf({4.4, 9.1, 6.3, 90, 117, 90}), toReal(skew));
  const NiggliReduction reduction = niggliReduce(input, niggliRelativeEpsilon, 2);
  EXPECT_FALSE(reduction.converged);
  EXPECT_EQ(reduction.iterations, 2);
  EXPECT_EQ(determinant(reduction.transformation), 1);
  EXPECT_LT(relativeDifference(transformMetric(input, toReal(reduction.transformation)), reduction.metric), 1e-12);
}

TEST(NiggliReduction, WhatIsNoMetricIsLeftAsItIs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Matrix3 inputs[] = {
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},   // not positive definite
      {{{1, 2, 0}, {2, 1, 0}, {0, 0, 1}}},    // |a·b| > |a||b|
      {{{1, 0, 0}, {0, nan, 0}, {0, 0, 1}}},  // not a number
  };
  for (const Matrix3& input : inputs) {
    const NiggliReduction reduction = niggliReduce(input);
    EXPECT_FALSE(reduction.converged);
    EXPECT_EQ(reduction.transformation, integerIdentity());
    EXPECT_FALSE(isNiggliReduced(input));
  }
}

TEST(NiggliReduction, ConditionsRejectCellsOutsideTheReducedDomain) {
  struct Case {
    const char* name;
    Matrix3 metric;
    bool reduced;
  };
  const Case cases[] = {
      {"type I", metricOfScalars(4, 9, 9, 9, 3, 4), true},
      {"type II", metricOfScalars(9, 9, 25, 0, 0, -9), true},
      {"type II, sum zero", metricOfScalars(9, 16, 25, -10, -8, -7), true},
      {"A > B", metricOfScalars(9, 4, 9, 3, 9, 4), false},
      {"mixed signs", metricOfScalars(9, 16, 25, 2, -2, 2), false},
      {"|ζ| > A", metricOfScalars(9, 16, 25, -1, -1, -10), false},
      {"ξ = −B without ζ = 0", metricOfScalars(9, 16, 25, -16, -1, -1), false},
      {"A = B with |ξ| > |η|", metricOfScalars(9, 9, 25, -4, -2, -1), false},
      {"sum zero with 2(A + η) + ζ > 0", metricOfScalars(9, 16, 25, -14, -4, -7), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isNiggliReduced(c.metric), c.reduced) << c.name;
  }
}

}  // namespace
}  // namespace kavri::verdict
