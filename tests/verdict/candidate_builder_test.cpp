// A cell the search announces as primitive comes out as the centred lattice its lines show.
#include "verdict/candidate_builder.h"

#include <gtest/gtest.h>

#include "core/crystal_system.h"
#include "synthetic_pattern.h"
#include "verdict/verdict.h"

namespace kavri::verdict {
namespace {

// The search's form of a cell in its system's axes: sin²θ = λ²Q/4.
AnnouncedSolution announced(int system, const UnitCell& cell, double wavelength) {
  const Matrix3 g = reciprocalMetricOf(cell);
  // Bragg's law gives sin²θ = λ²/(4d²), and Q = 1/d², so each coefficient of Q times λ²/4 is a
  // coefficient of sin²θ. For λ = 1.5405981 Å the factor is about 0.5934.
  const double s = wavelength * wavelength / 4.0;
  AnnouncedSolution solution;
  solution.crystalSystem = system;
  QuadraticForm& f = solution.form;
  f.A11 = static_cast<float>(g[0][0] * s);
  // With a = b, the tetragonal and hexagonal forms need only two coefficients: the l² term moves
  // up into A22 and A33 stays zero. The other systems keep k² in A22 and l² in A33.
  f.A22 = static_cast<float>((system == tetragonal || system == hexagonal ? g[2][2] : g[1][1]) * s);
  f.A33 = system == tetragonal || system == hexagonal ? 0.0f : static_cast<float>(g[2][2] * s);
  // Off-diagonal elements enter Q twice, as hl and lh, hence the factor 2. The hk term of a
  // hexagonal cell isn't zero but equals the h² one, so A12 is left at zero and the system number
  // has to imply it.
  f.A13 = static_cast<float>(2 * g[0][2] * s);
  f.A12 = system == triclinic ? static_cast<float>(2 * g[0][1] * s) : 0.0f;
  f.A23 = system == triclinic ? static_cast<float>(2 * g[1][2] * s) : 0.0f;
  return solution;
}

TEST(CandidateBuilder, SearchFormGivesItsCell) {
  const UnitCell cell{5.1462, 5.2082, 5.3155, 90, 99.249, 90};
  const UnitCell found = cellOfSearchForm(announced(monoclinic, cell, 1.5405981), 1.5405981);
  // The form holds floats, so the cell comes back only to about single precision; the tolerances
  // leave room for that.
  EXPECT_NEAR(found.a, cell.a, 2e-5);
  EXPECT_NEAR(found.b, cell.b, 2e-5);
  EXPECT_NEAR(found.c, cell.c, 2e-5);
  EXPECT_NEAR(found.beta, cell.beta, 1e-3);
}

TEST(CandidateBuilder, CentredLatticesAnnouncedAsPrimitiveComeOutCentred) {
  struct Case {
    const char* name;
    int searchSystem;
    UnitCell cell;       // the cell of the pattern, in the search system's axes
    Centring centring;   // the centring of the pattern's lines
    BravaisType expected;
  };
  const Case cases[] = {
      {"silicon as cubic P", cubic, {5.431, 5.431, 5.431, 90, 90, 90}, Centring::F, BravaisType::cF},
      {"a body-centred cubic as cubic P", cubic, {3.165, 3.165, 3.165, 90, 90, 90}, Centring::I, BravaisType::cI},
      {"anatase as tetragonal P", tetragonal, {3.7842, 3.7842, 9.5146, 90, 90, 90}, Centring::I, BravaisType::tI},
      {"corundum as hexagonal P", hexagonal, {4.757, 4.757, 12.9877, 90, 90, 120}, Centring::R, BravaisType::hR},
      {"lawsonite as orthorhombic P", orthorhombic, {5.85, 8.79, 13.122, 90, 90, 90}, Centring::C, BravaisType::oC},
      {"an A-centred orthorhombic as P", orthorhombic, {5.85, 8.79, 13.122, 90, 90, 90}, Centring::A, BravaisType::oC},
      {"an I-centred orthorhombic as P", orthorhombic, {4.1, 5.7, 8.3, 90, 90, 90}, Centring::I, BravaisType::oI},
      {"a C-centred monoclinic as P", monoclinic, {12.214, 3.0371, 5.7981, 90, 103.83, 90}, Centring::C, BravaisType::mC},
      {"rutile stays primitive", tetragonal, {4.5937, 4.5937, 2.9587, 90, 90, 90}, Centring::P, BravaisType::tP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObservedData data = testing::syntheticPattern({c.cell, c.centring, 25, 0.03, 1.5405981, 0.004});
    // Only the metric and the system are passed on. The centring is not, so the verdict has to
    // find it from the lines that are present.
    FoundSolution found{announced(c.searchSystem, c.cell, data.wavelength), CandidateOrigin{}};
    const Verdict verdict = verdictOf(data, {found}, VerdictSettings{});
    ASSERT_NE(verdict.best(), nullptr);
    EXPECT_EQ(symbolOf(verdict.best()->lattice), symbolOf(c.expected));
    EXPECT_EQ(verdict.best()->merit.unindexedAll, 0);
    // Volume is compared instead of edges because the conventional axes may be relabelled, as when
    // A-centred becomes oC. It also exposes a wrong cell size: silicon gives 160.2 Å³, its
    // primitive cell a quarter of that.
    EXPECT_NEAR(verdict.best()->fit.volume, volumeOf(c.cell), 0.01 * volumeOf(c.cell));
    EXPECT_NEAR(verdict.best()->fit.zero, 0.03, 0.005);
  }
}

}  // namespace
}  // namespace kavri::verdict
