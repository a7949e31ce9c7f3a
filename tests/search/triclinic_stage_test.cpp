// The triclinic stage: its phases, the general test on a real pattern, resuming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "search/triclinic_fixture.h"
#include "search/triclinic_stage.h"

namespace kavri {
namespace {

using testing::TriclinicFixture;

std::vector<float> kyaniteLines() {
  return testing::readTwoThetaLines(std::string(KAVRI_TEST_DATA) + "/patterns/p14.dat");
}

// Kyanite, P-1: a, b, c in Å, alpha, beta, gamma in degrees (true_cells.txt).
constexpr float kyanite[6] = {7.12f, 7.8479f, 5.5738f, 89.974f, 101.117f, 106.0f};

// sin²θ of the lowest reflections of a form, one of each Friedel pair, ascending.
std::vector<float> lowestLines(const float form[6], float upTo) {
  std::vector<float> lines;
  for (int h = -6; h <= 6; ++h)
    for (int k = -6; k <= 6; ++k)
      for (int l = 0; l <= 6; ++l) {
        if (l == 0 && (k < 0 || (k == 0 && h <= 0))) continue;
        const float q = form[0] * float(h * h) + form[1] * float(k * k) + form[2] * float(l * l) +
                        form[3] * float(h * k) + form[4] * float(h * l) + form[5] * float(k * l);
        if (q <= upTo) lines.push_back(q);
      }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The form (A11, A22, A33, A12, A13, A23) of a direct cell: λ²/4 times the
// reciprocal metric, the mixed terms doubled.
std::vector<float> formOfCell(const float cell[6], float wave) {
  const float rad = 0.0174533f;
  const float ca = std::cos(cell[3] * rad), cb = std::cos(cell[4] * rad), cg = std::cos(cell[5] * rad);
  const float a = cell[0], b = cell[1], c = cell[2];
  const float g[3][3] = {{a * a, a * b * cg, a * c * cb}, {a * b * cg, b * b, b * c * ca},
                         {a * c * cb, b * c * ca, c * c}};
  const float det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                    g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                    g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
  const float q = wave * wave / 4.0f / det;
  const float s11 = (g[1][1] * g[2][2] - g[1][2] * g[1][2]) * q;
  const float s22 = (g[0][0] * g[2][2] - g[0][2] * g[0][2]) * q;
  const float s33 = (g[0][0] * g[1][1] - g[0][1] * g[0][1]) * q;
  const float s12 = (g[0][2] * g[1][2] - g[0][1] * g[2][2]) * q;
  const float s13 = (g[0][1] * g[1][2] - g[0][2] * g[1][1]) * q;
  const float s23 = (g[0][1] * g[0][2] - g[0][0] * g[1][2]) * q;
  return {s11, s22, s33, 2.0f * s12, 2.0f * s13, 2.0f * s23};
}

// Every line of one list up to `upTo` has a partner in the other within the tolerance.
bool sameLattice(const float form[6], const float trueForm[6], float upTo, float tolerance) {
  const std::vector<float> mine = lowestLines(form, upTo);
  const std::vector<float> truth = lowestLines(trueForm, upTo);
  auto covered = [&](const std::vector<float>& from, const std::vector<float>& by, float limit) {
    for (float q : from) {
      if (q > limit) continue;
      bool found = false;
      for (float r : by) found = found || std::fabs(q - r) <= tolerance;
      if (!found) return false;
    }
    return true;
  };
  // The edges of the range are compared with a margin so that a line just
  // inside one list and just outside the other does not count as a miss.
  return !mine.empty() && covered(mine, truth, upTo - tolerance) &&
         covered(truth, mine, upTo - tolerance);
}

TEST(TriclinicStage, GeneralTestOnKyaniteStopsAtACellOfTheTrueLattice) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.derive(2000.0f);
  f.ctx.search.triclinicPhase = 2;
  f.ctx.state.tricStage = 2;
  runTriclinicStage(f.ctx, false);

  EXPECT_EQ(f.ctx.search.triclinicPhase, 3);
  EXPECT_EQ(f.ctx.state.tricStage, 3);
  EXPECT_EQ(f.ctx.search.tricComplete, 1);  // a trial indexed all 19 test lines
  const TrialTable& table = f.ctx.search.trials;
  ASSERT_GE(table.trialCount, 1);
  const TrialSolution& best = table.entries[1];
  EXPECT_EQ(best.indexedLines, 19);
  EXPECT_NEAR(best.values[7], 293.3f, 2.0f);  // cell volume
  // values(1..3) are the diagonal in descending order with the mixed terms
  // renumbered alike; any order of axes describes the same lattice.
  const float form[6] = {best.values[1], best.values[2], best.values[3],
                         best.values[4], best.values[5], best.values[6]};
  const std::vector<float> truth = formOfCell(kyanite, f.ctx.params.WAVE);
  // An unrefined trial carries the errors of its base lines, so the lines it
  // predicts but nobody observed may be off by a few tolerances.
  EXPECT_TRUE(sameLattice(form, truth.data(), 0.06f, 0.0006f));
  const float otherLattice[6] = {form[0], form[1], form[2], -form[3], form[4], form[5]};
  EXPECT_FALSE(sameLattice(otherLattice, truth.data(), 0.06f, 0.0006f));
  EXPECT_EQ(f.longOutput.str(), "");  // no header for the general test
}

TEST(TriclinicStage, ResumesAtTheNextLineSetAndRunsToTheEnd) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.derive(2000.0f);
  f.ctx.search.triclinicPhase = 2;
  runTriclinicStage(f.ctx, false);
  ASSERT_EQ(f.ctx.search.tricComplete, 1);
  const int lineSet = f.ctx.state.lineSetPosition;
  const int assignment = f.ctx.state.indexSetPosition;
  const int solutions = f.ctx.state.solutionsTriclinic;
  int calls = 1;
  while (f.ctx.search.tricComplete == 1 && calls < 1000) {
    runTriclinicStage(f.ctx, true);
    ++calls;
  }
  EXPECT_EQ(f.ctx.search.tricComplete, 0);
  EXPECT_EQ(f.ctx.state.indexSetPosition, 0);  // the assignments are exhausted
  EXPECT_GT(f.ctx.state.solutionsTriclinic, solutions);
  EXPECT_TRUE(lineSet != 0 && assignment != 0);
  EXPECT_EQ(f.ctx.search.trials.trialCount, 10);
  EXPECT_EQ(f.ctx.search.trials.entries[1].indexedLines, 19);

  // A further call after the end finds nothing to continue and changes nothing.
  const int finalSolutions = f.ctx.state.solutionsTriclinic;
  runTriclinicStage(f.ctx, true);
  EXPECT_EQ(f.ctx.search.tricComplete, 0);
  EXPECT_EQ(f.ctx.state.solutionsTriclinic, finalSolutions);
}

TEST(TriclinicStage, CellsAboveTheVolumeLimitAreNeverStored) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.derive(280.0f);  // below kyanite's 293 A³
  f.ctx.search.triclinicPhase = 2;
  runTriclinicStage(f.ctx, false);
  for (int calls = 1; f.ctx.search.tricComplete == 1 && calls < 1000; ++calls) {
    runTriclinicStage(f.ctx, true);
  }
  const TrialTable& table = f.ctx.search.trials;
  ASSERT_GE(table.trialCount, 1);
  for (int i = 1; i <= table.trialCount; ++i) {
    EXPECT_LE(table.entries[i].values[7], 280.0f) << i;
    EXPECT_LT(table.entries[i].indexedLines, 19) << i;
  }
}

TEST(TriclinicStage, FirstCallRunsTheDominantZonePhaseWithItsHeader) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.derive(1000.0f);
  f.ctx.state.crystalSystem = 1;
  f.ctx.search.trials.trialCount = 3;  // left from an earlier stage
  runTriclinicStage(f.ctx, false);
  EXPECT_EQ(f.ctx.search.triclinicPhase, 2);
  EXPECT_EQ(f.ctx.state.tricStage, 2);
  EXPECT_EQ(f.ctx.search.tricComplete, 0);
  EXPECT_EQ(f.ctx.state.crystalSystem, 6);
  EXPECT_EQ(f.ctx.search.trialsFound, f.ctx.search.trials.trialCount);
  const std::string header = " ** TRICLINIC test ***************** Max. volume= 1000.\n";
  EXPECT_EQ(f.longOutput.str().rfind(header, 0), 0u);
  EXPECT_EQ(f.condensed.str().rfind(header, 0), 0u);
  EXPECT_EQ(f.consoleText().rfind(header.substr(1), 0), 0u);
}

// Lines of the form 0.010 h² + 0.014 k² + 0.020 l² - 0.002 hk + 0.003 hl -
// 0.004 kl, chosen so that lines 1 to 6 are (100), (010), (001), (110),
// (011), (101). The first ten assignments leave h·l or k·l undetermined and
// are singular; the eleventh, (010), (001), (110), (011), (101), solves the
// form exactly from line set 1, and the form indexes every line.
std::vector<float> firstTrialLines() {
  return {0.010f, 0.014f, 0.020f, 0.022f, 0.030f, 0.033f,
          0.038f, 0.040f, 0.041f, 0.050f, 0.054f, 0.056f};
}

TEST(TriclinicStage, FirstRegularAssignmentSolvesTheFormFromLineSetOne) {
  TriclinicFixture f;
  f.setLines(firstTrialLines());
  f.derive(2000.0f);
  f.ctx.search.triclinicPhase = 2;
  runTriclinicStage(f.ctx, false);
  EXPECT_EQ(f.ctx.search.tricComplete, 1);
  EXPECT_EQ(f.ctx.state.lineSetPosition, 1);
  EXPECT_EQ(f.ctx.state.indexSetPosition, 11);
  EXPECT_EQ(f.ctx.state.solutionsTriclinic, 1);
  ASSERT_EQ(f.ctx.search.trials.trialCount, 1);
  EXPECT_EQ(f.ctx.search.trials.entries[1].indexedLines, 12);
  const float* solved = f.ctx.search.triclinic.solution;  // A22, A33, A12, A13, A23
  const float expected[5] = {0.014f, 0.020f, -0.002f, 0.003f, -0.004f};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(solved[j], expected[j], 1e-6f) << j;
}

// A search told to begin with the general test (TRIC = 2 gives tricStage 3
// at once) has never set it up; it is set up first, whatever the positions
// left from an earlier reading.
TEST(TriclinicStage, ContinuingAGeneralTestThatNeverStartedSetsItUpFirst) {
  TriclinicFixture f;
  f.setLines(firstTrialLines());
  f.derive(2000.0f);
  f.ctx.state.tricStage = 3;
  f.ctx.state.lineSetPosition = 7;
  f.ctx.state.indexSetPosition = 40;
  f.ctx.search.triclinic.matrix[0][0] = 99.0f;
  f.ctx.search.triclinic.savedMatrix[0][0] = 99.0f;
  f.ctx.search.trials.trialCount = 4;
  runTriclinicStage(f.ctx, true);
  EXPECT_EQ(f.ctx.search.triclinicPhase, 3);
  EXPECT_EQ(f.ctx.state.tricStage, 3);
  EXPECT_EQ(f.ctx.search.tricComplete, 1);
  EXPECT_EQ(f.ctx.state.lineSetPosition, 1);
  EXPECT_EQ(f.ctx.state.indexSetPosition, 11);
  EXPECT_EQ(f.ctx.search.trials.trialCount, 1);
  EXPECT_EQ(f.ctx.search.trials.entries[1].indexedLines, 12);
}

TEST(TriclinicStage, UnpreparedGeneralTestWithTooFewLinesStops) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.ctx.params.USE = 9;
  f.ctx.params.IQ = 7;
  f.derive(2000.0f);
  f.ctx.state.tricStage = 3;
  runTriclinicStage(f.ctx, true);
  EXPECT_EQ(f.ctx.state.tricStage, 6);
  EXPECT_EQ(f.ctx.state.solutionsTriclinic, 0);
  EXPECT_EQ(f.longOutput.str(), " Too few lines for triclinic tests \n");
  EXPECT_EQ(f.condensed.str(), " Too few lines for triclinic tests \n");
}

TEST(TriclinicStage, ListedTrialsShowObtuseAnglesAsSuch) {
  TriclinicFixture f;
  f.setLines(kyaniteLines());
  f.derive(2000.0f);
  f.ctx.params.LIST = 1;
  f.ctx.search.triclinicPhase = 2;
  runTriclinicStage(f.ctx, false);
  const std::string console = f.consoleText();
  // The last trial listed is the one that indexed every line.
  const std::size_t last = console.rfind(" TRICL. K= 19 A11-A23=");
  ASSERT_NE(last, std::string::npos);
  const std::string tail = console.substr(last);
  EXPECT_NE(tail.find("\nVOLYM="), std::string::npos);
  EXPECT_NE(tail.find(" A**3\nA,B,C="), std::string::npos);
  EXPECT_EQ(tail.find('-', tail.find("AL,BE,GA=")), std::string::npos);
}

}  // namespace
}  // namespace kavri
