// A cell the search announces as primitive comes out as the centred lattice its lines show.
#include "verdict/candidate_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

int indexedCount(const LatticeFit& fit) {
  return static_cast<int>(std::count_if(fit.matches.begin(), fit.matches.end(), [](const LineMatch& m) { return m.indexed; }));
}

// The search may announce a monoclinic lattice in another cell than the
// conventional one (hydrochlorothiazide's 9.988 8.500 7.319 Å, β 111.90°,
// for 7.317 8.498 9.938 Å, β 111.19°: a + c, b, −a). The conventional cell
// is then refined again, and must start from the scale the search's cell was
// refined to: a zero and a displacement of opposite signs, each 0.4°, shift
// the lines of a short range of angles by hundredths of a degree only, so a
// start from the zero alone put every line 0.4° off and led the fit to a
// false cell indexing half of the lines.
TEST(CandidateBuilder, TheConventionalCellRefinesToTheLatticeOfTheSearchCell) {
  struct Case {
    const char* name;
    double zero, displacement;
  };
  const Case cases[] = {
      {"a zero and a displacement of opposite signs", -0.40, 0.40},
      {"a displacement alone", 0.0, 0.10},
      {"a zero alone", 0.10, 0.0},
  };
  const UnitCell conventional{7.31696, 8.49777, 9.93817, 90, 111.1893, 90};
  const Matrix3 searchBasis{{{1, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
  const UnitCell searchCell = cellOf(transformMetric(metricOf(conventional), searchBasis));
  ASSERT_GT(std::fabs(searchCell.a - conventional.a), 2.0);  // another cell of the same lattice
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 60 lines of a synchrotron scan, 2θ up to about 30°.
    testing::PatternRecipe recipe{conventional, Centring::P, 60, c.zero, 1.1294, 0.0003};
    recipe.displacement = c.displacement;
    const ObservedData data = testing::syntheticPattern(recipe);
    VerdictSettings settings;
    settings.fit.refineDisplacement = true;
    FitSettings searchFit = settings.fit;
    searchFit.refineZero = true;
    const LatticeFit ofSearchCell = fitLattice(data, LatticeSystem::monoclinic, Centring::P, searchCell, searchFit);
    ASSERT_EQ(indexedCount(ofSearchCell), recipe.lines);

    FoundSolution found{announced(monoclinic, searchCell, data.wavelength), CandidateOrigin{}};
    const std::vector<Candidate> candidates = candidatesOf(data, found.solution, found.origin, settings);
    ASSERT_FALSE(candidates.empty());
    const Candidate& first = candidates.front();
    EXPECT_EQ(symbolOf(first.lattice), "mP");
    EXPECT_EQ(indexedCount(first.fit), indexedCount(ofSearchCell));
    EXPECT_NEAR(first.fit.volume, ofSearchCell.volume, 1e-3 * ofSearchCell.volume);
    EXPECT_NEAR(first.fit.cell.a, conventional.a, 0.01);
    EXPECT_NEAR(first.fit.cell.b, conventional.b, 0.01);
    EXPECT_NEAR(first.fit.cell.c, conventional.c, 0.01);
    EXPECT_NEAR(first.fit.cell.beta, conventional.beta, 0.05);
  }
}

}  // namespace
}  // namespace kavri::verdict
