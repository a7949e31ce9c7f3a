// The lattice determination: cells of all fourteen types in awkward settings, special
// descriptions, and pseudo-symmetric cells on either side of the tolerance.
#include "verdict/lattice_classification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "verdict/basis_changes.h"
#include "verdict/centring_translations.h"
#include "verdict/niggli_reduction.h"

namespace kavri::verdict {
namespace {

using testing::relativeDifference;

constexpr double degree = std::numbers::pi / 180.0;

// Within the accuracy a refined cell's conventional cell must keep.
void expectSameCell(const UnitCell& actual, const UnitCell& expected) {
  EXPECT_NEAR(actual.a, expected.a, 1e-3 * expected.a);
  EXPECT_NEAR(actual.b, expected.b, 1e-3 * expected.b);
  EXPECT_NEAR(actual.c, expected.c, 1e-3 * expected.c);
  EXPECT_NEAR(actual.alpha, expected.alpha, 0.05);
  EXPECT_NEAR(actual.beta, expected.beta, 0.05);
  EXPECT_NEAR(actual.gamma, expected.gamma, 0.05);
}

// What holds for every answer: one match per type, highest symmetry first, each within
// the tolerance with its own centring, fromInput mapping the input basis onto the
// conventional one, a volume of the primitive volume times the points per cell, and aP
// last with the Niggli cell.
void expectConsistentMatches(const std::vector<LatticeMatch>& matches, const UnitCell& input, Centring centring,
                             double tolerance = defaultLatticeTolerance) {
  ASSERT_FALSE(matches.empty());
  const double primitiveVolume = volumeOf(input) / pointsPerCell(centring);
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const LatticeMatch& match = matches[i];
    SCOPED_TRACE(symbolOf(match.type));
    if (i > 0) {
      EXPECT_LT(static_cast<int>(matches[i - 1].type), static_cast<int>(match.type));
    }
    EXPECT_LE(match.misfit, tolerance);
    EXPECT_EQ(match.centring, standardCentringOf(match.type));
    EXPECT_LT(relativeDifference(transformMetric(metricOf(input), match.fromInput), metricOf(match.conventional)),
              1e-9);
    EXPECT_NEAR(volumeOf(match.conventional), primitiveVolume * pointsPerCell(match.centring), 1e-9 * primitiveVolume);
  }
  EXPECT_EQ(matches.back().type, BravaisType::aP);
  EXPECT_TRUE(isNiggliReduced(metricOf(matches.back().conventional)));
}

struct LatticeCase {
  BravaisType type;
  UnitCell conventional;  // in the standard setting the classification gives
};

const LatticeCase latticeCases[] = {
    {BravaisType::cP, {4.1, 4.1, 4.1, 90, 90, 90}},     {BravaisType::cI, {3.3, 3.3, 3.3, 90, 90, 90}},
    {BravaisType::cF, {5.43, 5.43, 5.43, 90, 90, 90}},  {BravaisType::hP, {3.2, 3.2, 5.2, 90, 90, 120}},
    {BravaisType::tP, {4.2, 4.2, 6.1, 90, 90, 90}},     {BravaisType::tI, {3.9, 3.9, 11.2, 90, 90, 90}},
    {BravaisType::hR, {5.0, 5.0, 13.0, 90, 90, 120}},   {BravaisType::oP, {4.1, 5.3, 6.7, 90, 90, 90}},
    {BravaisType::oC, {5.1, 7.3, 9.4, 90, 90, 90}},     {BravaisType::oI, {5.1, 7.3, 9.4, 90, 90, 90}},
    {BravaisType::oF, {5.1, 7.3, 9.4, 90, 90, 90}},     {BravaisType::mP, {5.1, 7.3, 9.4, 90, 103, 90}},
    // The C setting with β closest to 90°: the I setting 4.0, 10.5, 4.877 Å, 95.6° is closer.
    {BravaisType::mC, {6.0, 10.5, 4.0, 90, 126, 90}},   {BravaisType::aP, {5.1, 6.2, 7.3, 80, 85, 77}},
};

void PrintTo(const LatticeCase& lattice, std::ostream* out) { *out << symbolOf(lattice.type); }

class EveryLatticeType : public ::testing::TestWithParam<LatticeCase> {};

// Each type as its conventional cell, as a primitive cell, and as a primitive cell in
// hand-picked and random bases with entries up to ±3; each time with fresh errors of the
// size a refined cell has, and rounded as a listing prints it.
TEST_P(EveryLatticeType, ComesOutAsItsTypeWithItsConventionalCellInAnySetting) {
  const LatticeCase& lattice = GetParam();
  const Centring centring = standardCentringOf(lattice.type);
  if (lattice.type == BravaisType::aP) {
    ASSERT_TRUE(isNiggliReduced(metricOf(lattice.conventional)));
  }
  std::mt19937 rng(1000 + static_cast<int>(lattice.type));
  struct Setting {
    std::string name;
    IntegerMatrix3 basis;  // of the primitive cell
  };
  std::vector<Setting> settings = {{"conventional", integerIdentity()}, {"primitive", integerIdentity()}};
  for (const IntegerMatrix3& basis : testing::awkwardBases()) settings.push_back({"hand-picked basis", basis});
  for (int i = 0; i < 6; ++i) settings.push_back({"random basis", testing::randomUnimodular(rng, 3)});

  for (std::size_t i = 0; i < settings.size(); ++i) {
    const UnitCell refined = testing::withErrors(lattice.conventional, rng, 3e-4, 0.02);
    // The errors belong to the lattice, as a refinement in any setting leaves them; the
    // rounding of a listing only to the reduced settings, since in a skewed basis with
    // rows of 30 Å at 20° to each other it alone would move the reduced cell by 1%.
    UnitCell input = testing::asPrinted(refined);
    Centring inputCentring = centring;
    if (i > 0) {
      const Matrix3 primitive = transformMetric(metricOf(refined), primitiveFromCentred(centring));
      input = cellOf(transformMetric(primitive, toReal(settings[i].basis)));
      if (i == 1) input = testing::asPrinted(input);
      inputCentring = Centring::P;
    }
    SCOPED_TRACE(::testing::Message() << settings[i].name << " " << i << ": " << input.a << " " << input.b << " "
                                      << input.c << " " << input.alpha << " " << input.beta << " " << input.gamma);
    const std::vector<LatticeMatch> matches = classifyLattice(input, inputCentring);
    expectConsistentMatches(matches, input, inputCentring);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front().type, lattice.type) << symbolOf(matches.front().type);
    expectSameCell(matches.front().conventional, lattice.conventional);
  }
}

// The default tolerance must hold the largest errors a refined cell has (edges 1e-3,
// angles 0.05°) in any setting.
TEST_P(EveryLatticeType, KeepsItsTypeWithTheLargestErrorsOfRefinedCells) {
  const LatticeCase& lattice = GetParam();
  std::mt19937 rng(2000 + static_cast<int>(lattice.type));
  const Centring centring = standardCentringOf(lattice.type);
  for (int trial = 0; trial < 40; ++trial) {
    const UnitCell refined = testing::withErrors(lattice.conventional, rng, 1e-3, 0.05);
    const Matrix3 primitive = transformMetric(metricOf(refined), primitiveFromCentred(centring));
    const UnitCell input = cellOf(transformMetric(primitive, toReal(testing::randomUnimodular(rng, 2))));
    const std::vector<LatticeMatch> matches = classifyLattice(input, Centring::P);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front().type, lattice.type) << symbolOf(matches.front().type) << " in trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(Lattices, EveryLatticeType, ::testing::ValuesIn(latticeCases),
                         [](const ::testing::TestParamInfo<LatticeCase>& info) {
                           return std::string(symbolOf(info.param.type));
                         });

// The cell a of basis change gives from a conventional cell.
UnitCell inBasis(const UnitCell& cell, const IntegerMatrix3& basis) {
  return cellOf(transformMetric(metricOf(cell), toReal(basis)));
}

TEST(LatticeClassification, SpecialDescriptionsComeOutAsTheirTrueLattice) {
  const double root2 = std::sqrt(2.0), root3 = std::sqrt(3.0);
  const UnitCell monoclinicC{6.0, 10.5, 4.0, 90, 126, 90};
  const UnitCell orthorhombicC{5.1, 7.3, 9.4, 90, 90, 90};
  struct Case {
    const char* name;
    UnitCell input;
    Centring centring;
    BravaisType type;
    UnitCell conventional;
  };
  const Case cases[] = {
      {"tI with c/a = √2 is cF", {4, 4, 4 * root2, 90, 90, 90}, Centring::I, BravaisType::cF,
       {4 * root2, 4 * root2, 4 * root2, 90, 90, 90}},
      {"rhombohedral 60° is cF", {4, 4, 4, 60, 60, 60}, Centring::P, BravaisType::cF,
       {4 * root2, 4 * root2, 4 * root2, 90, 90, 90}},
      {"rhombohedral 90° is cP", {4, 4, 4, 90, 90, 90}, Centring::P, BravaisType::cP, {4, 4, 4, 90, 90, 90}},
      {"rhombohedral 109.47° is cI", {4, 4, 4, 109.4712206, 109.4712206, 109.4712206}, Centring::P, BravaisType::cI,
       {8 / root3, 8 / root3, 8 / root3, 90, 90, 90}},
      {"rhombohedral axes give the hexagonal ones", {5.2068331, 5.2068331, 5.2068331, 57.38887, 57.38887, 57.38887},
       Centring::P, BravaisType::hR, {5, 5, 13, 90, 90, 120}},
      // 2c + a is perpendicular to a: a centred rectangular mesh.
      {"monoclinic with c cos β = −a/2 is oC", {5, 6, 7, 90, std::acos(-5.0 / 14.0) / degree, 90}, Centring::P,
       BravaisType::oC, {5, std::sqrt(171.0), 6, 90, 90, 90}},
      {"orthohexagonal C cell is hP", {3.2, 3.2 * root3, 5.2, 90, 90, 90}, Centring::C, BravaisType::hP,
       {3.2, 3.2, 5.2, 90, 90, 120}},
      // (a, b, c) → (c, b, −a − c) turns C2/m into I2/m.
      {"monoclinic I setting is mC", inBasis(monoclinicC, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, -1}}}), Centring::I,
       BravaisType::mC, monoclinicC},
      {"monoclinic A setting is mC", inBasis(monoclinicC, {{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}), Centring::A,
       BravaisType::mC, monoclinicC},
      {"orthorhombic A setting is oC", inBasis(orthorhombicC, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}), Centring::A,
       BravaisType::oC, orthorhombicC},
      {"orthorhombic B setting is oC", inBasis(orthorhombicC, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}), Centring::B,
       BravaisType::oC, orthorhombicC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LatticeMatch> matches = classifyLattice(c.input, c.centring);
    expectConsistentMatches(matches, c.input, c.centring);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front().type, c.type) << symbolOf(matches.front().type);
    expectSameCell(matches.front().conventional, c.conventional);
  }
}

TEST(LatticeClassification, LatticeOfHigherSymmetryAlsoFitsItsSubgroups) {
  // Cubic F contains the tetragonal I cell of c/a = √2, the rhombohedral cell of 60°, and
  // the orthorhombic and monoclinic cells built on them.
  const std::vector<LatticeMatch> matches = classifyLattice({5.43, 5.43, 5.43, 90, 90, 90}, Centring::F);
  std::vector<BravaisType> types;
  for (const LatticeMatch& match : matches) types.push_back(match.type);
  const std::vector<BravaisType> expected = {BravaisType::cF, BravaisType::tI, BravaisType::hR, BravaisType::oI,
                                             BravaisType::oF, BravaisType::mC, BravaisType::aP};
  EXPECT_EQ(types, expected);
  expectSameCell(matches[1].conventional, {5.43 / std::sqrt(2.0), 5.43 / std::sqrt(2.0), 5.43, 90, 90, 90});
  expectSameCell(matches[2].conventional, {5.43 / std::sqrt(2.0), 5.43 / std::sqrt(2.0), 5.43 * std::sqrt(3.0), 90, 90, 120});
}

// A cell a distortion d away from a higher symmetry; d is about Le Page's δ in degrees.
struct PseudoSymmetricCase {
  const char* name;
  UnitCell (*cellAt)(double d);
  Centring centring;
  BravaisType higher, lower;
  double inside, outside;  // d giving δ near 0.6 and 1.4 times the default tolerance
};

const PseudoSymmetricCase pseudoSymmetricCases[] = {
    {"cP with c stretched", [](double d) { return UnitCell{4, 4, 4 * (1 + d * degree), 90, 90, 90}; }, Centring::P,
     BravaisType::cP, BravaisType::tP, 0.15, 0.35},
    {"cI with c stretched", [](double d) { return UnitCell{3.3, 3.3, 3.3 * (1 + d * degree), 90, 90, 90}; },
     Centring::I, BravaisType::cI, BravaisType::tI, 0.15, 0.35},
    {"cF with c stretched", [](double d) { return UnitCell{5.43, 5.43, 5.43 * (1 + d * degree), 90, 90, 90}; },
     Centring::F, BravaisType::cF, BravaisType::tI, 0.15, 0.35},
    {"rhombohedral near 60°", [](double d) { return UnitCell{4, 4, 4, 60 + d, 60 + d, 60 + d}; }, Centring::P,
     BravaisType::cF, BravaisType::hR, 0.12, 0.3},
    {"rhombohedral near 90°", [](double d) { return UnitCell{4, 4, 4, 90 + d, 90 + d, 90 + d}; }, Centring::P,
     BravaisType::cP, BravaisType::hR, 0.1, 0.25},
    {"rhombohedral near 109.47°", [](double d) { return UnitCell{4, 4, 4, 109.4712 + d, 109.4712 + d, 109.4712 + d}; },
     Centring::P, BravaisType::cI, BravaisType::hR, 0.05, 0.12},
    {"tI with c/a near √2", [](double d) { return UnitCell{4, 4, 4 * std::sqrt(2.0) * (1 + d * degree), 90, 90, 90}; },
     Centring::I, BravaisType::cF, BravaisType::tI, 0.15, 0.35},
    {"hP with γ off 120°", [](double d) { return UnitCell{3.2, 3.2, 5.2, 90, 90, 120 + d}; }, Centring::P,
     BravaisType::hP, BravaisType::oC, 0.15, 0.35},
    {"hP with a ≠ b", [](double d) { return UnitCell{3.2, 3.2 * (1 + d * degree), 5.2, 90, 90, 120}; }, Centring::P,
     BravaisType::hP, BravaisType::oC, 0.13, 0.3},
    {"tP with a ≠ b", [](double d) { return UnitCell{4, 4 * (1 + d * degree), 6, 90, 90, 90}; }, Centring::P,
     BravaisType::tP, BravaisType::oP, 0.15, 0.35},
    {"tI with a ≠ b", [](double d) { return UnitCell{3.9, 3.9 * (1 + d * degree), 11.2, 90, 90, 90}; }, Centring::I,
     BravaisType::tI, BravaisType::oI, 0.15, 0.35},
    {"rhombohedral with one angle off", [](double d) { return UnitCell{4, 4, 4, 75, 75, 75 + d}; }, Centring::P,
     BravaisType::hR, BravaisType::mC, 0.18, 0.42},
    {"oP with β off 90°", [](double d) { return UnitCell{4.1, 5.3, 6.7, 90, 90 + d, 90}; }, Centring::P,
     BravaisType::oP, BravaisType::mP, 0.15, 0.35},
    {"oC with β off 90°", [](double d) { return UnitCell{5.1, 7.3, 9.4, 90, 90 + d, 90}; }, Centring::C,
     BravaisType::oC, BravaisType::mC, 0.15, 0.35},
    {"oI with β off 90°", [](double d) { return UnitCell{5.1, 7.3, 9.4, 90, 90 + d, 90}; }, Centring::I,
     BravaisType::oI, BravaisType::mC, 0.15, 0.35},
    {"oF with β off 90°", [](double d) { return UnitCell{5.1, 7.3, 9.4, 90, 90 + d, 90}; }, Centring::F,
     BravaisType::oF, BravaisType::mC, 0.15, 0.35},
    {"monoclinic near c cos β = −a/2",
     [](double d) { return UnitCell{5, 6, 7, 90, std::acos(-5.0 / 14.0 * (1 + d * degree)) / degree, 90}; },
     Centring::P, BravaisType::oC, BravaisType::mP, 0.4, 0.9},
    {"mP with α off 90°", [](double d) { return UnitCell{5.1, 7.3, 9.4, 90 + d, 103, 90}; }, Centring::P,
     BravaisType::mP, BravaisType::aP, 0.15, 0.35},
    {"mC with α off 90°", [](double d) { return UnitCell{6.0, 10.5, 4.0, 90 + d, 126, 90}; }, Centring::C,
     BravaisType::mC, BravaisType::aP, 0.12, 0.28},
};

bool contains(const std::vector<LatticeMatch>& matches, BravaisType type) {
  for (const LatticeMatch& match : matches) {
    if (match.type == type) return true;
  }
  return false;
}

// Each case as given and as a primitive cell in a skewed basis.
std::vector<std::pair<UnitCell, Centring>> descriptionsOf(const UnitCell& cell, Centring centring) {
  const IntegerMatrix3 skewed{{{2, -1, 3}, {1, 0, 2}, {-1, 1, 0}}};
  const Matrix3 primitive = transformMetric(metricOf(cell), primitiveFromCentred(centring));
  return {{cell, centring}, {cellOf(transformMetric(primitive, toReal(skewed))), Centring::P}};
}

TEST(LatticeClassification, PseudoSymmetryCountsOnlyWithinTheTolerance) {
  for (const PseudoSymmetricCase& c : pseudoSymmetricCases) {
    SCOPED_TRACE(c.name);
    for (const auto& [cell, centring] : descriptionsOf(c.cellAt(c.inside), c.centring)) {
      const std::vector<LatticeMatch> matches = classifyLattice(cell, centring);
      expectConsistentMatches(matches, cell, centring);
      EXPECT_EQ(matches.front().type, c.higher) << "just inside: " << symbolOf(matches.front().type);
    }
    for (const auto& [cell, centring] : descriptionsOf(c.cellAt(c.outside), c.centring)) {
      const std::vector<LatticeMatch> matches = classifyLattice(cell, centring);
      expectConsistentMatches(matches, cell, centring);
      EXPECT_EQ(matches.front().type, c.lower) << "just outside: " << symbolOf(matches.front().type);
      EXPECT_FALSE(contains(matches, c.higher));
      // A looser tolerance, as for unrefined cells, admits the higher symmetry again.
      const std::vector<LatticeMatch> loose = classifyLattice(cell, centring, 1.0);
      expectConsistentMatches(loose, cell, centring, 1.0);
      EXPECT_EQ(loose.front().type, c.higher) << "loose: " << symbolOf(loose.front().type);
    }
  }
}

TEST(LatticeClassification, WhatIsNoCellHasNoLattice) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const UnitCell cells[] = {
      {0, 5, 5, 90, 90, 90},      {5, -5, 5, 90, 90, 90},  {5, 5, 5, 0, 90, 90},
      {5, 5, 5, 10, 10, 170},     {5, 5, 5, 120, 120, 120}, {nan, 5, 5, 90, 90, 90},
  };
  for (const UnitCell& cell : cells) {
    EXPECT_TRUE(classifyLattice(cell, Centring::P).empty()) << cell.a << " " << cell.alpha;
  }
}

}  // namespace
}  // namespace kavri::verdict
