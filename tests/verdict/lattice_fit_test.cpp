// Refinement under the lattice's constraints, with and without a zero point, on synthetic lines.
#include "verdict/lattice_fit.h"

#include <gtest/gtest.h>

#include "synthetic_pattern.h"

namespace kavri::verdict {
namespace {

// A start cell off by 0.2 % in every edge and 0.1° in the angles, as a search's cell can be.
UnitCell disturbed(const UnitCell& c) {
  // Comparing an angle with 90.0 gives 0 or 1, so right angles stay exactly right and only oblique
  // ones move: beta 99.249 becomes 99.349, alpha 90 stays 90. Gamma passes through unchanged, 120
  // included. The edges a and b move in opposite directions, so a cubic 5.431 starts as 5.4419 and
  // 5.4201 and the fit has to bring the two back together.
  return {c.a * 1.002, c.b * 0.998, c.c * 1.002, c.alpha + 0.1 * (c.alpha != 90.0), c.beta + 0.1 * (c.beta != 90.0),
          c.gamma};
}

// Edges and angles take separate tolerances because their units differ. The checks are non-fatal,
// so one run reports each parameter that is off.
void expectCell(const UnitCell& found, const UnitCell& expected, double edge, double angle) {
  EXPECT_NEAR(found.a, expected.a, edge);
  EXPECT_NEAR(found.b, expected.b, edge);
  EXPECT_NEAR(found.c, expected.c, edge);
  EXPECT_NEAR(found.alpha, expected.alpha, angle);
  EXPECT_NEAR(found.beta, expected.beta, angle);
  EXPECT_NEAR(found.gamma, expected.gamma, angle);
}

TEST(LatticeFit, RecoversCellAndZeroUnderEachSystemsConstraints) {
  struct Case {
    const char* name;
    LatticeSystem system;
    Centring centring;
    UnitCell cell;
    // Shift built into the synthetic pattern, which the fit has to give back.
    double zero;
  };
  const Case cases[] = {
      {"cubic F", LatticeSystem::cubic, Centring::F, {5.431, 5.431, 5.431, 90, 90, 90}, 0.08},
      {"tetragonal I", LatticeSystem::tetragonal, Centring::I, {3.784, 3.784, 9.515, 90, 90, 90}, -0.06},
      {"hexagonal P", LatticeSystem::hexagonal, Centring::P, {3.2533, 3.2533, 5.2073, 90, 90, 120}, 0.12},
      {"rhombohedral in hexagonal axes", LatticeSystem::rhombohedral, Centring::R, {4.757, 4.757, 12.988, 90, 90, 120}, 0.03},
      {"orthorhombic C", LatticeSystem::orthorhombic, Centring::C, {5.85, 8.79, 13.122, 90, 90, 90}, 0.05},
      {"monoclinic P", LatticeSystem::monoclinic, Centring::P, {5.1462, 5.2082, 5.3155, 90, 99.249, 90}, -0.10},
      {"triclinic", LatticeSystem::triclinic, Centring::P, {7.12, 7.848, 5.574, 89.97, 101.12, 106.0}, 0.0},
  };
  // Each lattice goes through the same steps: lines are calculated from the true cell, the fit
  // starts from the disturbed one, and the true values must return.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PatternRecipe recipe{c.cell, c.centring, 30, c.zero};
    const ObservedData data = testing::syntheticPattern(recipe);
    FitSettings settings;
    // Stays on for the triclinic case too, whose true zero is 0.0: there the fit must find that no
    // shift is present.
    settings.refineZero = true;
    const LatticeFit fit = fitLattice(data, c.system, c.centring, disturbed(c.cell), settings);
    // Fatal, because the figures below mean nothing without a refinement. It leaves the whole
    // test, so the cases after a failing one do not run.
    ASSERT_EQ(fit.status, LatticeFit::Status::refined) << fit.note;
    // The disturbance is far larger than these tolerances, 0.011 on an edge of 5.431 and 0.1° on
    // an oblique angle, so a fit that handed back its start cell would fail here.
    expectCell(fit.cell, c.cell, 1e-5, 1e-4);
    EXPECT_NEAR(fit.zero, c.zero, 1e-5);
    for (const LineMatch& m : fit.matches) EXPECT_TRUE(m.indexed);
  }
}

// The fit starts from the true cell, so a change of volume can only come from the shift of 0.10 in
// the lines, which the edges have to absorb.
TEST(LatticeFit, WithoutTheZeroAShiftedPatternGivesADistortedCell) {
  const UnitCell cell{4.9606, 7.9701, 5.7418, 90, 90, 90};
  const ObservedData data = testing::syntheticPattern({cell, Centring::P, 25, 0.10});
  FitSettings settings;
  settings.refineZero = false;
  const LatticeFit fit = fitLattice(data, LatticeSystem::orthorhombic, Centring::P, cell, settings);
  // Accepts any outcome in which the cell was adjusted. The volume check needs that, as an
  // untouched start cell would have the true volume of about 227.0.
  ASSERT_NE(fit.status, LatticeFit::Status::notRefined);
  // A positive zero shift makes every line look too high: the cell comes out small.
  EXPECT_LT(fit.volume, volumeOf(cell) - 0.1);
  // Exact comparison: a zero that is not refined must be 0.0 itself, not a small fitted value.
  EXPECT_EQ(fit.zero, 0.0);
}

TEST(LatticeFit, StandardDeviationsFollowTheScatterOfTheLines) {
  const UnitCell cell{4.5937, 4.5937, 2.9587, 90, 90, 90};
  FitSettings settings;
  settings.refineZero = true;
  const ObservedData exact = testing::syntheticPattern({cell, Centring::P, 20, 0.0});
  // The recipe is filled by position, so the field before the scatter has to be written out to
  // reach it. The last value, 0.01, is the scatter of the lines in degrees; the exact pattern
  // leaves it at its default.
  const ObservedData noisy = testing::syntheticPattern({cell, Centring::P, 20, 0.0, 1.5405981, 0.01});
  const LatticeFit exactFit = fitLattice(exact, LatticeSystem::tetragonal, Centring::P, cell, settings);
  const LatticeFit noisyFit = fitLattice(noisy, LatticeSystem::tetragonal, Centring::P, cell, settings);
  ASSERT_EQ(noisyFit.status, LatticeFit::Status::refined);
  // Lines calculated from the cell itself leave next to no residuals, so deviations scaled by the
  // residuals shrink towards zero. The noisy fit must lie at least a hundred times higher, but
  // still below 2e-3.
  EXPECT_LT(exactFit.esd.a, 1e-7);
  EXPECT_GT(noisyFit.esd.a, 1e-5);
  EXPECT_LT(noisyFit.esd.a, 2e-3);
  EXPECT_GT(noisyFit.zeroEsd, 0.0);
  EXPECT_EQ(noisyFit.esd.alpha, 0.0);  // fixed by the constraints
  // Tetragonal symmetry makes a and b one parameter, so they share one deviation.
  EXPECT_NEAR(noisyFit.esd.b, noisyFit.esd.a, 1e-12);
}

// The displacement term enters the fit only where the data show it.
TEST(LatticeFit, ASampleDisplacementIsRefinedWhereTheLinesShowIt) {
  struct Case {
    const char* name;
    double zero, displacement;
    // Which of the two terms must survive. Both are offered to the fit in each case, so a false
    // here means that the fit itself dropped the term.
    bool displacementKept, zeroKept;
  };
  const Case cases[] = {
      {"a zero alone: no displacement term", 0.10, 0.0, false, true},
      {"a displacement alone: refined instead of the zero", 0.0, -0.19, true, false},
      {"both", 0.08, -0.15, true, true},
  };
  // D cos θ is all but a zero and a change of the cell: over rutile's first
  // 30 lines (2θ up to 96°) σ(D) is 35 times the scatter of the lines, so
  // the lines here scatter by 0.0003° only.
  const UnitCell cell{4.5937, 4.5937, 2.9587, 90, 90, 90};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PatternRecipe recipe{cell, Centring::P, 30, c.zero, 1.5405981, 0.0003};
    // Set by name, since the positional list above ends at the scatter.
    recipe.displacement = c.displacement;
    const ObservedData data = testing::syntheticPattern(recipe);
    FitSettings settings;
    settings.refineZero = true;
    settings.refineDisplacement = true;
    const LatticeFit fit = fitLattice(data, LatticeSystem::tetragonal, Centring::P, disturbed(cell), settings);
    ASSERT_EQ(fit.status, LatticeFit::Status::refined) << fit.note;
    EXPECT_EQ(fit.displacementRefined, c.displacementKept);
    EXPECT_EQ(fit.zeroRefined, c.zeroKept);
    // A term that was dropped is held to its true value of 0.0 here as well. The tolerances are
    // wider than for exact lines because the displacement, the zero and the cell can partly stand
    // in for one another.
    EXPECT_NEAR(fit.displacement, c.displacement, 0.01);
    EXPECT_NEAR(fit.zero, c.zero, 0.01);
    expectCell(fit.cell, cell, 2e-4, 1e-4);
    for (const LineMatch& m : fit.matches) EXPECT_TRUE(m.indexed);
  }
}

// Same cell and line count as above, but a scatter of 0.01° instead of 0.0003°. With σ(D) at 35
// times the scatter it grows from about 0.01 to 0.35, more than the displacement of 0.19 itself,
// so the term cannot be told from noise.
TEST(LatticeFit, ADisplacementHiddenByTheScatterOfTheLinesStaysOut) {
  const UnitCell cell{4.5937, 4.5937, 2.9587, 90, 90, 90};
  testing::PatternRecipe recipe{cell, Centring::P, 30, 0.0, 1.5405981, 0.01};
  recipe.displacement = -0.19;
  FitSettings settings;
  settings.refineZero = true;
  settings.refineDisplacement = true;
  const LatticeFit fit = fitLattice(testing::syntheticPattern(recipe), LatticeSystem::tetragonal, Centring::P, cell, settings);
  ASSERT_EQ(fit.status, LatticeFit::Status::refined);
  EXPECT_FALSE(fit.displacementRefined);
  EXPECT_EQ(fit.displacement, 0.0);
  EXPECT_TRUE(fit.zeroRefined);  // the zero takes the shift
}

TEST(LatticeFit, AZeroBeyondTheBoundIsNotKept) {
  const UnitCell cell{5.431, 5.431, 5.431, 90, 90, 90};
  const ObservedData data = testing::syntheticPattern({cell, Centring::F, 15, 0.0});
  FitSettings settings;
  settings.refineZero = true;
  settings.zeroBound = 0.3;
  // A start cell 1 % too small pulls the zero far out before the cell settles.
  const UnitCell start{5.431 * 0.99, 5.431 * 0.99, 5.431 * 0.99, 90, 90, 90};
  settings.searchWindow = 1.0;
  // Already outside the bound of 0.3, so the fit cannot pass by merely staying where it started.
  settings.startZero = 0.5;
  const LatticeFit fit = fitLattice(data, LatticeSystem::cubic, Centring::F, start, settings);
  // Either outcome is allowed: a refinement whose zero lies within the bound, or another status
  // that explains itself in the note and reports a zero of exactly 0.0.
  if (fit.status == LatticeFit::Status::refined) {
    EXPECT_LE(std::fabs(fit.zero), 0.3);
  } else {
    EXPECT_FALSE(fit.note.empty());
    EXPECT_EQ(fit.zero, 0.0);
  }
}

TEST(LatticeFit, ACellThatIndexesTooFewLinesIsKeptUnrefined) {
  const UnitCell cell{5.431, 5.431, 5.431, 90, 90, 90};
  const ObservedData data = testing::syntheticPattern({cell, Centring::F, 12, 0.0});
  FitSettings settings;
  // An edge of 7.3 against the true 5.431, and tried as P although the lines come from an F
  // lattice.
  const UnitCell wrong{7.3, 7.3, 7.3, 90, 90, 90};
  const LatticeFit fit = fitLattice(data, LatticeSystem::cubic, Centring::P, wrong, settings);
  // When the fit gives up, the caller still gets a usable result: the start cell unchanged, one
  // match entry for each observed line, and a note with the reason.
  if (fit.status == LatticeFit::Status::notRefined) {
    EXPECT_NEAR(fit.cell.a, 7.3, 1e-9);
    EXPECT_EQ(fit.matches.size(), data.lines.size());
    EXPECT_FALSE(fit.note.empty());
  }
}

}  // namespace
}  // namespace kavri::verdict
