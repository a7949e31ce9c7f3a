// Normal equations, refinement cycles with their report lines, the cell derivatives and deviations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/context.h"
#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"
#include "evaluate/refinement.h"
#include "support/test_context.h"

namespace kavri {
namespace {

// Runs the least-squares refinement of a quadratic form on small synthetic line lists and checks
// its numbers, outcomes and printed text. The first tests feed hand-built tables to
// buildNormalEquations. The RefineQuadraticForm tests go through RefinementFixture, whose context
// carries pattern, parameters, form and cycle counter into refineQuadraticForm and holds what it
// leaves behind. The last tests take cellJacobian and computeCellDeviations alone, comparing
// derivatives with finite differences. Pattern and parameters must be set before refine is called,
// because thresholds and index limits are computed from them there.
constexpr float wave = 1.540598f;
constexpr float degree = 0.0174533f;

struct Hkl {
  int h, k, l;
};

// A table whose entries are single-indexed lines keyed by the form's own values.
CalculatedLineTable tableOf(const QuadraticForm& form, int system, std::initializer_list<Hkl> lines) {
  CalculatedLineTable t;
  for (const Hkl& x : lines) {
    // The calculated value is also the key, so the table describes a perfect fit and only the
    // indices decide what the equations look like.
    recordIndexedLine(computeSinSquared(form, system, x.h, x.k, x.l), t, x.h, x.k, x.l, system);
  }
  return t;
}

TEST(BuildNormalEquations, TheFitNeedsMoreLinesThanParameters) {
  // Tetragonal has two parameters, the second slot belonging to l². Three lines exceed two and
  // give three equations; two lines only equal the parameters and give a count of 0, not 2.
  const QuadraticForm tetra{0.01f, 0.03f, 0, 0, 0, 0};
  EXPECT_EQ(buildNormalEquations(tableOf(tetra, tetragonal, {{1, 0, 0}, {0, 0, 1}, {1, 1, 1}}), tetragonal)
                .equationCount,
            3);
  EXPECT_EQ(buildNormalEquations(tableOf(tetra, tetragonal, {{1, 0, 0}, {0, 0, 1}}), tetragonal).equationCount, 0);
  // One line against the single cubic parameter is again equality, so no fit.
  const QuadraticForm cub{0.01f, 0, 0, 0, 0, 0};
  EXPECT_EQ(buildNormalEquations(tableOf(cub, cubic, {{1, 0, 0}}), cubic).equationCount, 0);

  const QuadraticForm tric{0.01f, 0.012f, 0.015f, 0.001f, 0.002f, 0.003f};
  // Six lines for six triclinic parameters sit exactly on the refused side; the seventh line below
  // tips the count over.
  CalculatedLineTable six = tableOf(tric, triclinic, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}});
  EXPECT_EQ(buildNormalEquations(six, triclinic).equationCount, 0);
  CalculatedLineTable seven = six;
  recordIndexedLine(computeSinSquared(tric, triclinic, 1, 1, 1), seven, 1, 1, 1, triclinic);
  EXPECT_EQ(buildNormalEquations(seven, triclinic).equationCount, 7);
  // An entry that is not single-indexed gives no equation.
  seven.lines[7].singleIndexed = 0;
  // Six usable entries remain of seven, which no longer exceeds six parameters, so the count falls
  // to 0 and not to 6.
  EXPECT_EQ(buildNormalEquations(seven, triclinic).equationCount, 0);
}

TEST(BuildNormalEquations, SymmetricMatrixOfIndexProducts) {
  // The fourth monoclinic coefficient goes with h·l. It separates 101 (0.01 + 0.03 + 0.004 =
  // 0.044) from -101 (0.036), so the two enter as different lines.
  const QuadraticForm f{0.01f, 0.02f, 0.03f, 0.004f, 0, 0};
  const NormalEquations eq = buildNormalEquations(tableOf(f, monoclinic, {{1, 0, 1}, {-1, 0, 1}, {2, 1, 0}, {0, 1, 1}, {1, 1, 1}}), monoclinic);
  ASSERT_EQ(eq.equationCount, 5);
  // Σ h² · h·l over the five lines: 1·1 + 1·(−1) + 0 + 0 + 1·1.
  EXPECT_EQ(eq.matrix[0][3], 1.0f);
  EXPECT_EQ(eq.matrix[3][0], 1.0f);
  // Σ h⁴ over the lines: 210 contributes 2⁴ = 16 and 011 nothing, 19 in all. Sums of small whole
  // numbers are exact in float, which permits exact comparison.
  EXPECT_EQ(eq.matrix[0][0], 1.0f + 1.0f + 16.0f + 0.0f + 1.0f);
  // Monoclinic uses four parameters, so indices 4 and 5 must stay zero in the matrix, and slot 4
  // of the right side as well.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(eq.matrix[4][i], 0.0f);
    EXPECT_EQ(eq.matrix[i][5], 0.0f);
  }
  EXPECT_EQ(eq.rightSide[4], 0.0f);
}

// A context ready for three cycles on one starting form. Lines may be given to the constructor or
// appended to ctx.pattern afterwards; the pre-increment puts a line at the new lineCount, so the
// list is counted from 1.
struct RefinementFixture : testing_support::TestContext {
  RefinementFixture(int system, QuadraticForm start, std::initializer_list<float> lines) {
    ctx.params.WAVE = wave;
    ctx.state.crystalSystem = system;
    ctx.form = start;
    ctx.evaluation.cyclesLeft = 3;
    for (float s : lines) ctx.pattern.sst[++ctx.pattern.lineCount] = s;
  }
  // Runs one refinement and, unless it was abandoned, repeats the indexing pass on the resulting
  // form to verify the returned listing. A rejected cell is checked in the same way as a refined
  // one.
  RefinementOutcome refine(RefinedCell& result, int printToOutput = 1, int printToCondensed = 0) {
    const PassThresholds t = computePassThresholds(ctx.pattern, ctx.params);
    // The limits come from the starting form, before the refinement may change it, and the same
    // limits serve the checking pass. Computing them anew from the final form could let that pass
    // cover other indices.
    const IndexLimits limits = computeIndexLimits(ctx.form, ctx.state.crystalSystem, t.sinSqLimit);
    CalculatedLineTable listing;
    const RefinementOutcome outcome =
        refineQuadraticForm(ctx, limits, t, printToOutput, printToCondensed, result, listing);
    if (outcome != RefinementOutcome::notRefined) {
      // The listing comes with the last pass: it must be the final pass of the form left.
      CalculatedLineTable final;
      // ctx.form now holds the refined coefficients, so this pass reproduces what the listing has
      // to contain.
      runIndexingPass(ctx.form, ctx.state.crystalSystem, ctx.pattern, ctx.params, limits, t,
                      IndexingKey::calculated, final);
      EXPECT_EQ(listing.count, final.count);
      EXPECT_EQ(listing.calculatedToLast, final.calculatedToLast);
      EXPECT_EQ(listing.calculatedTo20, final.calculatedTo20);
      EXPECT_EQ(listing.calculatedTo30, final.calculatedTo30);
      // Bounded by both counts: a mismatch was already reported above, and the loop must not run
      // into unused entries of the shorter table.
      for (int i = 1; i <= final.count && i <= listing.count; ++i) {
        EXPECT_EQ(listing.lines[i].key, final.lines[i].key) << i;
        EXPECT_EQ(listing.lines[i].singleIndexed, final.lines[i].singleIndexed) << i;
      }
    }
    return outcome;
  }
};

// Counts newline characters, so a last line without one would not be included.
int lineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(RefineQuadraticForm, RecoversAPerturbedCubicForm) {
  // Silicon-like primitive cubic lines with small errors; the start is off by 1.5 %.
  const float a11 = wave * wave / (4.0f * 5.4309f * 5.4309f);
  // Values of h² + k² + l²; 7 is absent because no three squares add up to it.
  const int sums[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
  const float noise[] = {0.00002f, -0.00001f, 0.00001f, -0.00002f, 0.0f, 0.00002f, -0.00001f, 0.0f, 0.00001f, -0.00002f};
  // The error of the start grows with the sum: about 0.0003 at sum 1, but 0.015 · 0.0201 · 11 =
  // 0.0033 at sum 11. That is more than D2 below, yet all ten lines must be single-indexed at the
  // end.
  RefinementFixture f(cubic, {a11 * 1.015f, 0, 0, 0, 0, 0}, {});
  f.ctx.params.D1 = 0.0006f;
  f.ctx.params.D2 = 0.0012f;
  for (int i = 0; i < 10; ++i) f.ctx.pattern.sst[++f.ctx.pattern.lineCount] = a11 * static_cast<float>(sums[i]) + noise[i];
  RefinedCell result;
  ASSERT_EQ(f.refine(result), RefinementOutcome::refined);
  // All three cycles are used up, which agrees with the three report lines expected below.
  EXPECT_EQ(f.ctx.evaluation.cyclesLeft, 0);
  EXPECT_NEAR(f.ctx.form.A11, a11, 2e-6f);
  EXPECT_EQ(result.fit.singleIndexedCount, 10);
  EXPECT_NEAR(result.cell.a, 5.4309f, 1e-3f);
  // Cubic edges are one value, not separately computed ones, hence the exact comparison.
  EXPECT_EQ(result.cell.c, result.cell.a);
  EXPECT_EQ(result.cell.beta, 90.0f);
  // The noise leaves a residual, and ten lines exceed one parameter, so the deviation must be
  // positive yet small.
  EXPECT_GT(result.deviations.a, 0.0f);
  EXPECT_LT(result.deviations.a, 1e-3f);
  EXPECT_EQ(result.deviations.b, result.deviations.a);
  // A fixed right angle carries no deviation.
  EXPECT_EQ(result.deviations.alpha, 0.0f);
  // Three cycles, one line of six coefficients each, to the long output only.
  EXPECT_EQ(lineCount(f.longOutput.str()), 3);
  // A11 is about 0.0201, printed without a leading zero in a field of ten. Only the first four
  // decimals are compared, since the noise can move the later ones.
  EXPECT_EQ(f.longOutput.str().substr(0, 8), "   .0201");
  EXPECT_EQ(f.condensed.str(), "");
}

TEST(RefineQuadraticForm, CycleLinesGoToTheCondensedFileWhenAsked) {
  const float a = 0.01f;
  // The start already fits the lines exactly, so the three cycles must print the same row: six
  // fields of ten characters with six decimals.
  RefinementFixture f(cubic, {a, 0, 0, 0, 0, 0}, {a, 2 * a, 3 * a, 4 * a});
  RefinedCell result;
  ASSERT_EQ(f.refine(result, 0, 1), RefinementOutcome::refined);
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(f.condensed.str(),
            "   .010000   .000000   .000000   .000000   .000000   .000000\n"
            "   .010000   .000000   .000000   .000000   .000000   .000000\n"
            "   .010000   .000000   .000000   .000000   .000000   .000000\n");
}

TEST(RefineQuadraticForm, LargeShiftAbandonsAndKeepsTheForm) {
  // Observed 0.2, 0.4, 0.6: the fit moves A11 to 0.2 from each start.
  struct ShiftCase {
    float start;
    RefinementOutcome expected;
  };
  // The limit lies between these shifts: 0.2 − 0.1989 = 0.0011 is refused, 0.2 − 0.1991 = 0.0009
  // is accepted.
  const ShiftCase cases[] = {{0.1989f, RefinementOutcome::notRefined}, {0.1991f, RefinementOutcome::refined}};
  for (const ShiftCase& c : cases) {
    RefinementFixture f(cubic, {c.start, 0, 0, 0, 0, 0}, {0.2f, 0.4f, 0.6f});
    // Wide enough for the third line, where the start is furthest off: 3 · 0.1989 = 0.5967 against
    // 0.6, a gap of 0.0033.
    f.ctx.params.D1 = f.ctx.params.D2 = 0.01f;
    RefinedCell result;
    EXPECT_EQ(f.refine(result), c.expected) << c.start;
    // The counter is cleared after an abandoned fit too, so a caller looping on it stops.
    EXPECT_EQ(f.ctx.evaluation.cyclesLeft, 0);
    if (c.expected == RefinementOutcome::notRefined) {
      EXPECT_EQ(f.ctx.form.A11, c.start);
      EXPECT_EQ(f.longOutput.str(), "");  // abandoned without a message
      EXPECT_EQ(result.fit.singleIndexedCount, 0);
    } else {
      EXPECT_NEAR(f.ctx.form.A11, 0.2f, 1e-6f);
    }
  }
}

TEST(RefineQuadraticForm, ShiftOfTheSecondCoefficientIsLimitedToo) {
  // Tetragonal lines of A11 = 0.02, A22 = 0.03: 100, 001, 110, 101, 111.
  struct ShiftCase {
    float a11, a22;
    RefinementOutcome expected;
  };
  // Coefficients are judged one by one. In the first case A11 is right and A22 alone moves by
  // 0.0011, which is refused. In the second both move by 0.0009 and pass, although their combined
  // shift, √2 · 0.0009 = 0.0013, is larger than the refused one.
  const ShiftCase cases[] = {{0.02f, 0.0289f, RefinementOutcome::notRefined},
                             {0.0191f, 0.0291f, RefinementOutcome::refined}};
  for (const ShiftCase& c : cases) {
    RefinementFixture f(tetragonal, {c.a11, c.a22, 0, 0, 0, 0}, {0.02f, 0.03f, 0.04f, 0.05f, 0.07f});
    // The 111 line of the second case starts at 2 · 0.0191 + 0.0291 = 0.0673, which is 0.0027 from
    // 0.07 and still inside 0.003.
    f.ctx.params.D1 = f.ctx.params.D2 = 0.003f;
    RefinedCell result;
    EXPECT_EQ(f.refine(result), c.expected) << c.a22;
    if (c.expected == RefinementOutcome::notRefined) {
      EXPECT_EQ(f.ctx.form.A22, c.a22);
    } else {
      EXPECT_NEAR(f.ctx.form.A11, 0.02f, 1e-6f);
      EXPECT_NEAR(f.ctx.form.A22, 0.03f, 1e-6f);
    }
  }
}

TEST(RefineQuadraticForm, SingularFitIsAbandonedSilently) {
  // Only hk0 lines: nothing determines the l² coefficient.
  RefinementFixture f(tetragonal, {0.01f, 0.1f, 0, 0, 0, 0}, {0.01f, 0.02f, 0.04f});
  RefinedCell result;
  EXPECT_EQ(f.refine(result), RefinementOutcome::notRefined);
  EXPECT_EQ(f.ctx.form.A22, 0.1f);
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(f.condensed.str(), "");
}

TEST(RefineQuadraticForm, TooFewEquationsWarnsInBothFiles) {
  RefinementFixture f(cubic, {0.01f, 0, 0, 0, 0, 0}, {0.01f});
  RefinedCell result;
  // Both print flags are off, yet the warning must reach both files: the flags govern the cycle
  // lines only.
  EXPECT_EQ(f.refine(result, 0, 0), RefinementOutcome::notRefined);
  const std::string warning =
      " Number of eq less than number of parameters \n"
      " May indicate a higher symmetry \n"
      " Two almost identical parameters ? \n"
      "\n";
  EXPECT_EQ(f.longOutput.str(), warning);
  EXPECT_EQ(f.condensed.str(), warning);
  EXPECT_EQ(f.ctx.evaluation.cyclesLeft, 0);
}

TEST(RefineQuadraticForm, NoCyclesLeftMeansNoRefinement) {
  RefinementFixture f(cubic, {0.01f, 0, 0, 0, 0, 0}, {0.01f, 0.02f, 0.03f});
  // Three lines would suffice for the cubic parameter, so the empty counter alone prevents the
  // fit.
  f.ctx.evaluation.cyclesLeft = 0;
  RefinedCell result;
  EXPECT_EQ(f.refine(result), RefinementOutcome::notRefined);
  EXPECT_EQ(f.longOutput.str(), "");
}

TEST(RefineQuadraticForm, HexagonalCellHasGamma120) {
  // Hexagonal coefficients are λ²/3a² for h² + hk + k² and λ²/4c² for l²; the factor 3 comes from
  // the 120° angle.
  const float a11 = wave * wave / (3.0f * 3.25f * 3.25f);
  const float a22 = wave * wave / (4.0f * 5.2f * 5.2f);
  const QuadraticForm form{a11, a22, 0, 0, 0, 0};
  const Hkl lines[] = {{1, 0, 0}, {0, 0, 2}, {1, 0, 1}, {1, 0, 2}, {1, 1, 0}, {1, 0, 3}, {2, 0, 0}, {1, 1, 2}};
  RefinementFixture f(hexagonal, form, {});
  float values[8];
  for (int i = 0; i < 8; ++i) values[i] = computeSinSquared(form, hexagonal, lines[i].h, lines[i].k, lines[i].l);
  std::sort(values, values + 8);
  for (float v : values) f.ctx.pattern.sst[++f.ctx.pattern.lineCount] = v;
  RefinedCell result;
  ASSERT_EQ(f.refine(result), RefinementOutcome::refined);
  EXPECT_NEAR(result.cell.a, 3.25f, 1e-3f);
  EXPECT_NEAR(result.cell.c, 5.2f, 1e-3f);
  EXPECT_EQ(result.cell.gamma, 120.0f);
  EXPECT_EQ(result.cell.alpha, 90.0f);
  // The last factor is sin 120°. The product must be formed from the refined edges themselves, so
  // it is compared exactly.
  EXPECT_EQ(result.cell.volume, result.cell.a * result.cell.a * result.cell.c * 0.8660254f);
}

TEST(RefineQuadraticForm, RejectedTriclinicCellEndsTheRefinement) {
  // A consistent triclinic form whose volume exceeds VOL; its nine lines are well apart.
  const QuadraticForm form{0.01f, 0.012f, 0.015f, 0.0011f, 0.0023f, 0.0037f};
  const Hkl lines[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 1}, {0, -1, 1}};
  float values[9];
  for (int i = 0; i < 9; ++i) values[i] = computeSinSquared(form, triclinic, lines[i].h, lines[i].k, lines[i].l);
  // Sorting is needed for an ascending pattern: 110 stands before 1-10 in the list, but with A12 >
  // 0 it has the larger value.
  std::sort(values, values + 9);
  RefinementFixture f(triclinic, form, {});
  for (float v : values) f.ctx.pattern.sst[++f.ctx.pattern.lineCount] = v;
  f.ctx.params.D1 = f.ctx.params.D2 = 0.00002f;
  // The cell of this form has a volume above 300 Å³, far over this bound.
  f.ctx.params.VOL = 10.0f;
  RefinedCell result;
  EXPECT_EQ(f.refine(result), RefinementOutcome::cellRejected) << f.longOutput.str();
  EXPECT_EQ(f.ctx.evaluation.cyclesLeft, 0);

  // Same form, lines and tolerances with VOL left alone: now the refinement succeeds, which ties
  // the rejection above to the volume.
  RefinementFixture g(triclinic, form, {});
  g.ctx.pattern = f.ctx.pattern;
  g.ctx.params.D1 = g.ctx.params.D2 = 0.00002f;
  ASSERT_EQ(g.refine(result), RefinementOutcome::refined);
  EXPECT_EQ(result.fit.singleIndexedCount, 9);
  EXPECT_GT(result.cell.volume, 10.0f);
  EXPECT_GT(result.cell.gamma, 90.0f);  // A12 > 0 makes gamma* acute, gamma obtuse
}

// Direct cell of a triclinic form after completion, angles in radians.
CellParameters trueCell(const QuadraticForm& form) {
  CellParameters c;
  cellFromQuadraticForm(form, wave, triclinic, 100, 1e6f, c);
  completeCell(triclinic, c);
  // Completion leaves the angles in degrees, so the conversion must come after it; the Jacobian's
  // angle rows are per radian.
  c.alpha *= degree;
  c.beta *= degree;
  c.gamma *= degree;
  return c;
}

TEST(CellJacobian, TriclinicDerivativesMatchFiniteDifferences) {
  // Cell 5, 6, 7 Å with alpha 80°, beta 95°, gamma 105° (two obtuse angles).
  const QuadraticForm form{0.0252478f, 0.0165316f, 0.0126209f, 0.00217567f, 0.00964937f, -0.00396373f};
  CellParameters cell;
  ASSERT_EQ(cellFromQuadraticForm(form, wave, triclinic, 100, 1e6f, cell), 1);
  float D[6][6];
  // The cell goes in as cellFromQuadraticForm left it, before completion; completed angles in
  // degrees would not suit the derivatives.
  cellJacobian(cell, triclinic, D);
  // The derivatives are taken with respect to coefficients of 1/d², while the form holds sin²θ,
  // which is λ²/4 times as large. A form step of 2e-5 is thus a step of 3.37e-5 there.
  const float toP = 4.0f / (wave * wave);
  for (int j = 0; j < 6; ++j) {
    const float step = 2e-5f;
    QuadraticForm up = form, down = form;
    // slot counts from 1, the matrix columns from 0.
    up.slot(j + 1) += step;
    down.slot(j + 1) -= step;
    const CellParameters u = trueCell(up), d = trueCell(down);
    const float du[6] = {u.a, u.b, u.c, u.alpha, u.beta, u.gamma};
    const float dd[6] = {d.a, d.b, d.c, d.alpha, d.beta, d.gamma};
    for (int i = 0; i < 6; ++i) {
      const float numeric = (du[i] - dd[i]) / (2.0f * step * toP);
      // The absolute part covers float rounding: one unit in the last place of an edge near 5 is
      // 4.8e-7, and divided by the full step of 6.7e-5 it already gives 0.007.
      EXPECT_NEAR(D[i][j], numeric, 0.03f * std::fabs(numeric) + 0.02f) << "row " << i << " column " << j;
    }
  }
}

TEST(CellJacobian, MonoclinicDerivativesMatchFiniteDifferences) {
  const QuadraticForm form{0.0244748f, 0.0164875f, 0.0124872f, 0.00612964f, 0, 0};
  CellParameters cell;
  cellFromQuadraticForm(form, wave, monoclinic, 25, 2000, cell);
  float D[6][6];
  cellJacobian(cell, monoclinic, D);
  const float toP = 4.0f / (wave * wave);
  // Only the leading 4 by 4 block is in use, and row 3 is beta here, where the triclinic case has
  // alpha. Beta is compared as cellFromQuadraticForm returns it, without completion.
  for (int j = 0; j < 4; ++j) {
    const float step = 2e-5f;
    QuadraticForm up = form, down = form;
    up.slot(j + 1) += step;
    down.slot(j + 1) -= step;
    CellParameters u, d;
    cellFromQuadraticForm(up, wave, monoclinic, 25, 2000, u);
    cellFromQuadraticForm(down, wave, monoclinic, 25, 2000, d);
    const float du[4] = {u.a, u.b, u.c, u.beta};
    const float dd[4] = {d.a, d.b, d.c, d.beta};
    for (int i = 0; i < 4; ++i) {
      const float numeric = (du[i] - dd[i]) / (2.0f * step * toP);
      EXPECT_NEAR(D[i][j], numeric, 0.03f * std::fabs(numeric) + 0.02f) << "row " << i << " column " << j;
    }
  }
}

TEST(ComputeCellDeviations, AsManyLinesAsParametersGivesZeroDeviations) {
  CellParameters cell{4, 5, 6, 1.5707963f, 1.7f, 1.5707963f, 0};
  float D[6][6];
  cellJacobian(cell, monoclinic, D);
  float inverse[6][6] = {};
  // The variances are not zero, so the zero deviations must come from the line count: four lines
  // minus four parameters leave no degree of freedom to divide by.
  for (int i = 0; i < 4; ++i) inverse[i][i] = 1.0f;
  CellDeviations dev;
  computeCellDeviations(4, 4, monoclinic, 1e-6f, wave, inverse, D, cell, dev);
  EXPECT_EQ(dev.a, 0.0f);
  EXPECT_EQ(dev.b, 0.0f);
  EXPECT_EQ(dev.c, 0.0f);
  EXPECT_EQ(dev.beta, 0.0f);
  // The cell is converted to degrees in place even when no deviation can be given; 1.7 rad becomes
  // 97.4°.
  EXPECT_NEAR(cell.beta, 1.7f * 57.2958f, 1e-3f);
  EXPECT_EQ(cell.alpha, 90.0f);
  EXPECT_NEAR(cell.volume, 120.0f * std::sin(1.7f), 0.01f);
}

TEST(ComputeCellDeviations, TriclinicAnglesTurnObtuseAndDeviationsScaleToDegrees) {
  // An obtuse angle arrives as the negative of its supplement: −1.4835 rad is −85° and becomes 180
  // − 85 = 95°. The Jacobian must be built before the call below, which overwrites these angles.
  CellParameters cell{5, 6, 7, 1.3962634f, -1.4835299f, -1.3089969f, 0};  // 80°, 95°, 105°
  float D[6][6];
  cellJacobian(cell, triclinic, D);
  float inverse[6][6] = {};
  // With a diagonal inverse the cross terms vanish, so the variance reduces to the plain sum of
  // squares formed below.
  for (int i = 0; i < 6; ++i) inverse[i][i] = 1e-6f;
  CellDeviations dev;
  computeCellDeviations(6, 10, triclinic, 4e-8f, wave, inverse, D, cell, dev);
  EXPECT_NEAR(cell.alpha, 80.0f, 1e-3f);
  EXPECT_NEAR(cell.beta, 95.0f, 1e-3f);
  EXPECT_NEAR(cell.gamma, 105.0f, 1e-3f);
  EXPECT_NEAR(cell.volume, 199.566f, 0.01f);
  // σ = s·√(Σ D²·1e-6) with s = √(4e-8/4)·4/λ².
  const float s = std::sqrt(1e-8f) * 4.0f / (wave * wave);
  float t = 0.0f;
  for (int j = 0; j < 6; ++j) t += D[4][j] * D[4][j] * 1e-6f;
  // Row 4 is beta, and its derivatives are per radian, so the deviation needs the factor to
  // degrees.
  EXPECT_NEAR(dev.beta, s * std::sqrt(t) * 57.2958f, 1e-6f);
  EXPECT_GT(dev.a, 0.0f);
}

}  // namespace
}  // namespace kavri
