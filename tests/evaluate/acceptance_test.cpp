// Acceptance of candidates: solutions, rejections, the confirmation on all lines and symmetry restarts.
#include "evaluate/acceptance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/crystal_system.h"
#include "evaluate/quadratic_form_cell.h"
#include "support/test_context.h"

namespace kavri {
namespace {

// Runs evaluateCandidate on synthetic patterns: line positions are calculated from a known form,
// strays are added where a rejection is wanted, and the same or a slightly different form is then
// judged against them. makeForm and linesOf supply the data, EvaluationFixture loads it into a
// context, and the checks read back the state, the form and the text that the evaluation left
// there. Lines, parameters and switches all have to be in place before evaluate is called. An
// evaluationState of 2 marks a candidate that reached the advice, 1 one that was turned down.
QuadraticForm makeForm(float a11, float a22 = 0.0f, float a33 = 0.0f, float a13 = 0.0f) {
  QuadraticForm form;
  form.A11 = a11;
  form.A22 = a22;
  form.A33 = a33;
  form.A13 = a13;
  return form;
}

// The first `count` distinct line positions of a form, each moved by a small
// alternating error (well inside D1) so that the figures of merit are finite.
std::vector<float> linesOf(const QuadraticForm& form, int system, int count) {
  std::vector<float> values;
  // Negative h matters for forms with A13, where the cross term changes sign with h; for the
  // others it only repeats values, which the spacing test below drops.
  for (int h = -6; h <= 6; ++h) {
    for (int k = 0; k <= 6; ++k) {
      for (int l = 0; l <= 6; ++l) {
        const float s = computeSinSquared(form, system, h, k, l);
        if (s > 0.0f) values.push_back(s);
      }
    }
  }
  std::sort(values.begin(), values.end());
  std::vector<float> lines;
  for (float s : values) {
    // Each value is compared with the last line kept, so the values must be sorted first. With
    // 0.0081, 0.0137 and 0.0213 the sum 0.0218 lies only 0.0005 above 0.0213 and is dropped. The
    // result can be shorter than `count` if the index ranges run out.
    if (!lines.empty() && s - lines.back() < 0.001f) continue;
    lines.push_back(s);
    if (static_cast<int>(lines.size()) == count) break;
  }
  // The shifts keep the rising order: they close a gap by at most 0.00005, and gaps are about
  // 0.001 or more. A line at 0.01 becomes 0.01003, the next at 0.02 becomes 0.01998.
  for (size_t i = 0; i < lines.size(); ++i) lines[i] += (i % 2 == 0 ? 0.00003f : -0.00002f);
  return lines;
}

// A context ready for one evaluation, with both modes on and three cycles left. Evaluation changes
// the context and the streams only accumulate, so tests that compare settings build a new fixture
// for each.
struct EvaluationFixture : testing_support::TestContext {
  EvaluationFixture() {
    ctx.params.WAVE = 1.5405981f;
    ctx.state.mode90 = 1;
    ctx.state.mode97 = 1;
    ctx.evaluation.cyclesLeft = 3;
  }

  // searchLines are the lines in use; allLines the full set (the search lines
  // when empty).
  void observe(const std::vector<float>& searchLines, std::vector<float> allLines = {}) {
    // allLines is taken by value, so it can be filled and sorted here without touching the
    // caller's list. Because of the sort, callers may simply append strays at its end; searchLines
    // are stored in the order given.
    if (allLines.empty()) allLines = searchLines;
    std::sort(allLines.begin(), allLines.end());
    ObservedPattern& p = ctx.pattern;
    p.lineCount = static_cast<int>(searchLines.size());
    // The pattern's arrays count from 1, the vectors from 0.
    for (int i = 1; i <= p.lineCount; ++i) p.sst[i] = searchLines[static_cast<size_t>(i - 1)];
    p.fullLineCount = static_cast<int>(allLines.size());
    for (int i = 1; i <= p.fullLineCount; ++i) p.fullSst[i] = allLines[static_cast<size_t>(i - 1)];
  }

  // The form is copied into the context, and evaluation may replace that copy and the crystal
  // system. Results are therefore read from ctx.form and ctx.state, while the caller's form stays
  // as it was.
  void evaluate(const QuadraticForm& form, int system) {
    ctx.form = form;
    ctx.state.crystalSystem = system;
    evaluateCandidate(ctx);
  }

  bool condensedHas(const std::string& text) const { return condensed.str().find(text) != std::string::npos; }
  bool longHas(const std::string& text) const { return longOutput.str().find(text) != std::string::npos; }
};

TEST(EvaluateCandidate, CubicCellIsConfirmedOnAllLinesAndReported) {
  EvaluationFixture f;
  const QuadraticForm form = makeForm(0.01f);
  // With no separate full set, the confirmation sees the same 15 lines as the search, so a
  // candidate that fits the one fits the other.
  f.observe(linesOf(form, cubic, 15));
  f.evaluate(form, cubic);

  EXPECT_EQ(f.ctx.state.evaluationState, 2);
  EXPECT_EQ(f.ctx.state.solutionReported, 1);
  EXPECT_EQ(f.ctx.state.plausibleCount, 1);
  EXPECT_EQ(f.ctx.state.mode97Solutions, 1);
  // The value follows the crystal system: 1 goes with the advice on KS alone, 2 in the tetragonal
  // test with KS and THS, and 0 in the orthorhombic test with neither.
  EXPECT_EQ(f.ctx.state.ksThsReset, 1);
  EXPECT_EQ(f.ctx.state.crystalSystem, cubic);
  EXPECT_EQ(f.ctx.state.adviceCount, 1);
  EXPECT_EQ(f.ctx.state.meritOverrideOn, 1);
  EXPECT_GT(f.ctx.evaluation.savedMerit, 10);
  // The next reading must demand more than the best merit so far, hence one above it; an equal
  // value would let the same solution pass again.
  EXPECT_EQ(f.ctx.state.meritOverride, f.ctx.evaluation.savedMerit + 1);

  EXPECT_TRUE(f.longHas(" This may be the solution !!! \n"));
  EXPECT_TRUE(f.condensedHas(" This may be the solution !!! \n"));
  EXPECT_TRUE(f.condensedHas("\n\n Cycle results\n\n"));
  EXPECT_TRUE(f.condensedHas("\n Any common factor in the quadratic forms ? ?\n"));
  EXPECT_TRUE(f.condensedHas("\n Set KS=0 to check the solution..... \n and run KAVRI once more. \n"));
  EXPECT_TRUE(f.condensedHas(" may try to increase the parameter MERIT above "));
  const std::string console = f.console.str();
  EXPECT_NE(console.find("***** YOU HAVE GOT AN INTERESTING RESULT !!! *****"), std::string::npos);
  EXPECT_NE(console.find("\n       If you want to interrupt......Press i "), std::string::npos);
}

TEST(EvaluateCandidate, TooManyUnindexedTestLinesRejectTheCandidate) {
  EvaluationFixture f;
  const QuadraticForm form = makeForm(0.01f);
  std::vector<float> lines = linesOf(form, cubic, 12);
  // Two lines that no cubic line of this cell comes near (NIX is 1).
  lines.insert(lines.begin() + 3, 0.0355f);
  lines.insert(lines.begin() + 6, 0.0655f);
  f.observe(lines);
  f.evaluate(form, cubic);

  EXPECT_EQ(f.ctx.state.evaluationState, 1);
  EXPECT_EQ(f.ctx.state.solutionReported, 0);
  EXPECT_EQ(f.ctx.state.plausibleCount, 0);
  // Empty streams show that the rejection came before any report was started, not merely that no
  // solution was accepted.
  EXPECT_EQ(f.condensed.str(), "");
  EXPECT_EQ(f.console.str(), "");
}

TEST(EvaluateCandidate, CandidateFailingOnAllLinesGetsItsSearchLinesBack) {
  EvaluationFixture f;
  const QuadraticForm form = makeForm(0.01f);
  const std::vector<float> search = linesOf(form, cubic, 12);
  // The search lines alone fit the cell; the three strays exist only in the full set. The
  // candidate thus passes the first judgement and fails the confirmation.
  std::vector<float> all = search;
  all.push_back(0.0355f);
  all.push_back(0.0655f);
  all.push_back(0.0855f);
  f.observe(search, all);
  f.evaluate(form, cubic);

  EXPECT_EQ(f.ctx.state.evaluationState, 1);
  EXPECT_EQ(f.ctx.state.plausibleCount, 0);
  // The announcement belongs to the first judgement and stays in the output, while the note on
  // common factors is written only after a successful confirmation. The pair of checks pins the
  // failure to the step between them.
  EXPECT_TRUE(f.condensedHas(" This may be the solution !!! \n"));
  EXPECT_FALSE(f.condensedHas("Any common factor"));
  // The full set has 15 lines, so a count of 12 proves that the search list was put back. The
  // search would otherwise go on with the strays in its lines.
  ASSERT_EQ(f.ctx.pattern.lineCount, 12);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(f.ctx.pattern.sst[i], search[static_cast<size_t>(i - 1)]) << i;
}

TEST(EvaluateCandidate, OrthorhombicFormWithTwoEqualAxesIsRestartedAsTetragonal) {
  EvaluationFixture f;
  const QuadraticForm tetragonalForm = makeForm(0.01f, 0.0237f);
  f.observe(linesOf(tetragonalForm, tetragonal, 16));
  // The first two coefficients differ by 0.00008, close enough to be taken as equal. The lines
  // come from the tetragonal form, so the restart can succeed.
  f.evaluate(makeForm(0.01f, 0.01008f, 0.0237f), orthorhombic);

  EXPECT_TRUE(f.longHas(" Test of tetragonal symmetry\n"));
  EXPECT_EQ(f.ctx.state.crystalSystem, tetragonal);
  EXPECT_EQ(f.ctx.state.evaluationState, 2);
  EXPECT_EQ(f.ctx.state.plausibleCount, 1);
  EXPECT_EQ(f.ctx.state.ksThsReset, 2);
  EXPECT_TRUE(f.condensedHas("\n Set KS=0 and THS=0 to check the solution.... \n"));
  EXPECT_NEAR(f.ctx.form.A11, 0.01f, 0.0001f);
  // A tetragonal form keeps its l² coefficient in A22, so 0.0237 has to move there from A33, which
  // is then cleared.
  EXPECT_NEAR(f.ctx.form.A22, 0.0237f, 0.0001f);
  EXPECT_EQ(f.ctx.form.A33, 0.0f);
}

TEST(EvaluateCandidate, AcceptedOrthorhombicCellGetsOnlyTheAdvice) {
  EvaluationFixture f;
  // The three coefficients are far apart, so no test of higher symmetry is started; the check for
  // the word "symmetry" in the long output relies on that.
  const QuadraticForm form = makeForm(0.0081f, 0.0137f, 0.0213f);
  f.observe(linesOf(form, orthorhombic, 20));
  f.evaluate(form, orthorhombic);

  EXPECT_EQ(f.ctx.state.evaluationState, 2);
  EXPECT_EQ(f.ctx.state.plausibleCount, 1);
  EXPECT_EQ(f.ctx.state.ksThsReset, 0);
  EXPECT_FALSE(f.condensedHas("Set KS=0"));
  EXPECT_FALSE(f.longHas("symmetry"));
  EXPECT_TRUE(f.condensedHas("....or perhaps this was the best solution..."));
}

TEST(EvaluateCandidate, PlausibleOrthorhombicCellFailingOnAllLinesStillGetsAdvice) {
  EvaluationFixture f;
  const QuadraticForm form = makeForm(0.0081f, 0.0137f, 0.0213f);
  const std::vector<float> search = linesOf(form, orthorhombic, 14);
  std::vector<float> all = search;
  for (float extra : {0.0166f, 0.0473f, 0.0709f}) all.push_back(extra);
  f.observe(search, all);
  f.evaluate(form, orthorhombic);

  // Unlike the cubic candidate that fails on all lines and ends at 1, this one ends at 2 and
  // counts as reported. plausibleCount stays 0 because the confirmation failed, and the 14 search
  // lines are back in place of the 17.
  EXPECT_EQ(f.ctx.state.evaluationState, 2);
  EXPECT_EQ(f.ctx.state.solutionReported, 1);
  EXPECT_EQ(f.ctx.state.plausibleCount, 0);
  EXPECT_FALSE(f.condensedHas("Any common factor"));
  EXPECT_EQ(f.ctx.pattern.lineCount, 14);
}

TEST(EvaluateCandidate, MonoclinicFormWithoutCrossTermIsJudgedAsOrthorhombic) {
  const QuadraticForm form = makeForm(0.0081f, 0.0137f, 0.0213f, 0.0001f);
  const std::vector<float> lines = linesOf(makeForm(0.0081f, 0.0137f, 0.0213f), orthorhombic, 16);
  {
    // Not reported: the candidate goes back to the search as monoclinic.
    EvaluationFixture f;
    // No candidate here reaches such a merit, which forces the unreported branch although the
    // lines fit well.
    f.ctx.params.MERIT = 100000;
    f.observe(lines);
    f.evaluate(form, monoclinic);
    EXPECT_EQ(f.ctx.state.evaluationState, 1);
    EXPECT_EQ(f.ctx.state.crystalSystem, monoclinic);
    // The system returns to monoclinic, but the dropped cross term is not restored: 0.0001 went in
    // and zero comes out.
    EXPECT_EQ(f.ctx.form.A13, 0.0f);
  }
  {
    // Reported: it stays orthorhombic.
    EvaluationFixture f;
    f.observe(lines);
    f.evaluate(form, monoclinic);
    EXPECT_EQ(f.ctx.state.evaluationState, 2);
    EXPECT_EQ(f.ctx.state.crystalSystem, orthorhombic);
  }
}

TEST(EvaluateCandidate, RelativeCrossTermTestKeepsASmallMonoclinicAngleOfALargeCell) {
  // A 17 Å × 17 Å cell with β* = 87.9°: |A13| = 0.00015 is below D1, but
  // |cos β*| = 0.0375 is a real monoclinic angle.
  const QuadraticForm form = makeForm(0.002f, 0.0137f, 0.002f, 0.00015f);
  const std::vector<float> lines = linesOf(form, monoclinic, 16);
  for (const int relative : {0, 1}) {
    EvaluationFixture f;
    f.ctx.params.MERIT = 100000;  // nothing is reported; only the switch is seen
    f.ctx.switches.relativeCrossTermTest = relative;
    f.observe(lines);
    f.evaluate(form, monoclinic);
    // An unreported candidate goes back as monoclinic under either setting, so the system cannot
    // tell the two apart; only A13 shows whether the cross term was dropped.
    EXPECT_EQ(f.ctx.state.crystalSystem, monoclinic);
    if (relative == 0) {
      EXPECT_EQ(f.ctx.form.A13, 0.0f);
    } else {
      EXPECT_NE(f.ctx.form.A13, 0.0f);
    }
  }
}

TEST(EvaluateCandidate, ASymmetryRestartThatSpoilsTheCandidateIsUndoneWithTheSwitch) {
  // An orthorhombic cell whose a and b coefficients differ by 0.00012, inside
  // the tolerance of the tetragonal test: the tetragonal form leaves the
  // split h00/0k0 lines unindexed.
  const QuadraticForm orthorhombicForm = makeForm(0.0100f, 0.01012f, 0.0237f);
  std::vector<float> values;
  for (int h = 0; h <= 5; ++h) {
    for (int k = 0; k <= 5; ++k) {
      for (int l = 0; l <= 5; ++l) {
        const float s = computeSinSquared(orthorhombicForm, orthorhombic, h, k, l);
        if (s > 0.0f && s < 0.45f) values.push_back(s);
      }
    }
  }
  std::sort(values.begin(), values.end());
  std::vector<float> lines;
  for (float s : values) {
    // The spacing is finer than in linesOf so that split pairs survive: 200 at 0.0400 and 020 at
    // 0.04048 are 0.00048 apart and both stay. The first-order pair, 0.00012 apart, still merges
    // into one line.
    if (lines.empty() || s - lines.back() > 0.0003f) lines.push_back(s);
  }
  lines.resize(20);
  for (const int reevaluate : {0, 1}) {
    EvaluationFixture f;
    f.ctx.switches.reevaluateSpoiledCandidates = reevaluate;
    f.observe(lines);
    f.evaluate(orthorhombicForm, orthorhombic);
    EXPECT_TRUE(f.longHas(" Test of tetragonal symmetry\n"));
    // The expected count equals the switch: at 0 the spoiled candidate is lost, at 1 the
    // orthorhombic form is judged again and counted once.
    EXPECT_EQ(f.ctx.state.plausibleCount, reevaluate) << reevaluate;
    if (reevaluate == 1) {
      EXPECT_EQ(f.ctx.state.crystalSystem, orthorhombic);
    }
  }
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EvaluateCandidate, UnrefinedCellWorthListingIsListedOnceMoreWithoutItsCellLines) {
  // One line cannot refine one parameter, so the form is reported as it came.
  EvaluationFixture f;
  f.observe({0.01003f});
  f.evaluate(makeForm(0.01f), cubic);
  const std::string text = f.longOutput.str();
  // Cutting at the announcement keeps listings written after it out of the counts.
  const std::string firstAttempt = text.substr(0, text.find(" This may be the solution !!! "));
  EXPECT_EQ(occurrences(firstAttempt, " Not refined unit cell \n"), 1);
  EXPECT_EQ(occurrences(firstAttempt, "   H   K   L SST-OBS"), 1);
  // One line at 0.01003 against 0.01 calculated gives 0.01003 / (2·1·0.00003) = 167.
  EXPECT_EQ(occurrences(firstAttempt, " M-test=  167 unindexed in the test=    0\n"), 1);
  EXPECT_EQ(f.ctx.state.evaluationState, 2);
}

TEST(EvaluateCandidate, RefinedTriclinicCellBeyondTheVolumeLimitEndsWithoutAListing) {
  EvaluationFixture f;
  const QuadraticForm form{0.01f, 0.012f, 0.015f, 0.0011f, 0.0023f, 0.0037f};
  f.observe(linesOf(form, triclinic, 15));
  // The lines come from the form itself, so the fit is good and the volume decides. The squared
  // terms alone put the cell at about 340 Å³ or more, far beyond 10.
  f.ctx.params.VOL = 10.0f;
  f.evaluate(form, triclinic);
  EXPECT_EQ(f.ctx.state.evaluationState, 1);
  EXPECT_EQ(f.ctx.state.solutionReported, 0);
  EXPECT_EQ(f.ctx.state.crystalSystem, triclinic);
  EXPECT_FALSE(f.longHas("NUMBER OF OBS. LINES"));
  EXPECT_FALSE(f.longHas("Not refined"));
  EXPECT_EQ(f.condensed.str(), "");
  EXPECT_EQ(f.ctx.pattern.lineCount, 15);
}

TEST(EvaluateCandidate, WithoutTheHalfVolumeModeTheAdviceSetsNoOverride) {
  EvaluationFixture f;
  f.ctx.state.mode90 = 0;
  f.ctx.state.mode97 = 0;
  const QuadraticForm form = makeForm(0.01f);
  f.observe(linesOf(form, cubic, 15));
  f.evaluate(form, cubic);
  // The solution is accepted just as with the modes on; what disappears is the override, the count
  // of mode97 solutions and the offer to interrupt.
  EXPECT_EQ(f.ctx.state.evaluationState, 2);
  EXPECT_EQ(f.ctx.state.meritOverrideOn, 0);
  EXPECT_EQ(f.ctx.state.nixOverrideOn, 0);
  EXPECT_EQ(f.ctx.state.mode97Solutions, 0);
  EXPECT_EQ(f.console.str().find("Press i"), std::string::npos);
}

}  // namespace
}  // namespace kavri
