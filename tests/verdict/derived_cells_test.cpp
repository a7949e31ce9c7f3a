// The derived cells of a lattice: its index-2 supercells and same-volume neighbours, and a look-alike's true cell found by them.
#include "verdict/derived_cells.h"

#include <gtest/gtest.h>

#include "core/crystal_system.h"
#include "synthetic_pattern.h"
#include "verdict/reduced_cell.h"
#include "verdict/verdict.h"

namespace kavri::verdict {
namespace {

// A cell with a ≈ 2c (anthraquinone's, a stretched by 2 %) and its look-alike (a/2, b, 2c) of the same volume.
const UnitCell trueCell{16.1, 3.942, 7.865, 90, 102.72, 90};
const UnitCell lookAlike{16.1 / 2, 3.942, 7.865 * 2, 90, 102.72, 90};

bool containsLattice(const std::vector<UnitCell>& cells, const UnitCell& cell) {
  const UnitCell reduced = reducedPrimitiveCell(cell, Centring::P);
  for (const UnitCell& c : cells) {
    if (sameLattice(c, reduced, 1e-6)) return true;
  }
  return false;
}

TEST(DerivedCells, AGenericLatticeHasSevenSupercellsAndFortyTwoNeighboursOfItsVolume) {
  const UnitCell reduced = reducedPrimitiveCell({5.13, 6.71, 8.29, 81.3, 77.9, 69.4}, Centring::P);
  const double volume = volumeOf(reduced);
  const std::vector<UnitCell> cells = derivedCellsOf(reduced);
  int supercells = 0, neighbours = 0;
  for (const UnitCell& c : cells) {
    const double ratio = volumeOf(c) / volume;
    if (std::abs(ratio - 2.0) < 1e-9) ++supercells;
    if (std::abs(ratio - 1.0) < 1e-9) ++neighbours;
    EXPECT_FALSE(sameLattice(c, reduced, 1e-6));
  }
  EXPECT_EQ(supercells, 7);
  EXPECT_EQ(neighbours, 42);
  EXPECT_EQ(static_cast<int>(cells.size()), 49);
}

TEST(DerivedCells, TheTrueCellIsANeighbourOfItsLookAlike) {
  // Anthraquinone's own cell and look-alike agree in their shortest vectors
  // to 0.5 %: only exact arithmetic tells the neighbour from the lattice itself.
  const UnitCell anthraquinone{15.81, 3.942, 7.865, 90, 102.72, 90};
  const UnitCell itsLookAlike{15.81 / 2, 3.942, 7.865 * 2, 90, 102.72, 90};
  EXPECT_TRUE(containsLattice(derivedCellsOf(reducedPrimitiveCell(itsLookAlike, Centring::P)), anthraquinone));
  EXPECT_TRUE(containsLattice(derivedCellsOf(reducedPrimitiveCell(anthraquinone, Centring::P)), itsLookAlike));
  EXPECT_TRUE(containsLattice(derivedCellsOf(reducedPrimitiveCell(lookAlike, Centring::P)), trueCell));
}

AnnouncedSolution monoclinicSolution(const UnitCell& cell, double wavelength) {
  const Matrix3 g = reciprocalMetricOf(cell);
  const double s = wavelength * wavelength / 4.0;
  AnnouncedSolution solution;
  solution.crystalSystem = monoclinic;
  solution.form.A11 = static_cast<float>(g[0][0] * s);
  solution.form.A22 = static_cast<float>(g[1][1] * s);
  solution.form.A33 = static_cast<float>(g[2][2] * s);
  solution.form.A13 = static_cast<float>(2 * g[0][2] * s);
  return solution;
}

TEST(DerivedCells, AVerdictOnTheLookAlikeAloneRanksTheTrueCellFirst) {
  const ObservedData data = testing::syntheticPattern({trueCell, Centring::P, 25, -0.07, 1.5405981, 0.004});
  const std::vector<FoundSolution> found{{monoclinicSolution(lookAlike, data.wavelength), CandidateOrigin{}}};
  VerdictSettings settings;
  const Verdict searched = verdictOf(data, found, settings);
  ASSERT_NE(searched.best(), nullptr);
  ASSERT_GT(searched.best()->merit.unindexedInFirst, 0);  // the look-alike misses lines

  const Verdict verdict = withDerivedCells(data, searched, settings);
  ASSERT_NE(verdict.best(), nullptr);
  const Candidate& best = *verdict.best();
  EXPECT_EQ(best.lattice, BravaisType::mP);
  EXPECT_EQ(best.merit.unindexedInFirst, 0);
  EXPECT_EQ(best.origin.pass, "derived cell");
  EXPECT_TRUE(sameLattice(best.reducedCell, reducedPrimitiveCell(trueCell, Centring::P), 0.001));
}

}  // namespace
}  // namespace kavri::verdict
