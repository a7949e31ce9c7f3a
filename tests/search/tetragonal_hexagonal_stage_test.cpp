// The tetragonal and hexagonal stages: base-line pairs, the triple-pair
// filter, the coefficient minima and whole stages on known patterns.
#include "search/tetragonal_hexagonal_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/monoclinic_fixture.h"
#include "search/tetragonal_hexagonal_pair_filter.h"
#include "support/test_lines.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;
using testing_support::lowestDistinctLines;

// The lowest lines of a tetragonal (or hexagonal) form X·(h-k part) + Y·l²,
// lines closer than 0.0003 merged.
std::vector<float> twoParameterLines(int system, float X, float Y, size_t count) {
  std::vector<float> all;
  // The list is complete only below 81 times the smaller coefficient, where (9 0 0) or (0 0 9)
  // would come in; for X = 0.016482 that is about 1.335. A count reaching past this would miss
  // lines.
  for (int h = 0; h <= 8; ++h) {
    // Swapping h and k leaves the value unchanged, so k stops at h.
    for (int k = 0; k <= h; ++k) {
      for (int l = 0; l <= 8; ++l) {
        if (h + k + l == 0) continue;
        all.push_back(X * static_cast<float>(planeIndexSum(system, h, k)) +
                      Y * static_cast<float>(l * l));
      }
    }
  }
  return lowestDistinctLines(all, count);
}

// Prepares a stage run on given lines: the lines are set first, the derived parameters follow, and
// the hexagonal minimum is then taken as 4/3 of minCoefficient. The stage itself is not run, so a
// test can still change LIST or a minimum before calling it.
struct StageRun : MonoclinicFixture {
  StageRun(int system, const std::vector<float>& lines, float volume) {
    setLines(lines);
    derive(volume, 0);
    ctx.params.minCoefficientHex = ctx.params.minCoefficient * 4.0f / 3.0f;
    ctx.params.LIST = 1;
    ctx.state.crystalSystem = system;
  }

  // Whether some stored trial has these coefficients.
  bool hasTrial(float X, float Y, float tolerance) const {
    // Entries and their values are read from index 1, X in values[1] and Y in values[2]. Both must
    // agree within the same entry, with a difference strictly below the tolerance.
    const TrialTable& table = ctx.search.trials;
    for (int i = 1; i <= table.trialCount; ++i) {
      const float* v = table.entries[i].values;
      if (std::fabs(v[1] - X) < tolerance && std::fabs(v[2] - Y) < tolerance) return true;
    }
    return false;
  }
};

TEST(TetragonalHexagonalPairFilter, SecondTripleMustRiseInLOrInTheHkPart) {
  struct Case {
    int system;
    int first[3], second[3];
    bool tried;
  };
  // A rise in either part is enough and equality is no rise. Where l stays the same, the h-k part
  // decides alone, which is why (2 2 0) then (3 0 0) gives opposite answers in the two systems.
  const Case cases[] = {
      {tetragonal, {1, 1, 0}, {1, 0, 0}, false},  // same l, smaller h-k part
      {tetragonal, {1, 0, 1}, {0, 0, 2}, true},   // l rises
      {tetragonal, {1, 0, 0}, {1, 0, 0}, false},
      {tetragonal, {1, 0, 0}, {1, 1, 0}, true},
      {tetragonal, {2, 2, 0}, {3, 0, 0}, true},   // 9 > 8
      {hexagonal, {2, 2, 0}, {3, 0, 0}, false},   // 9 < 12
      {hexagonal, {2, 0, 0}, {1, 1, 0}, false},   // 3 < 4
      {hexagonal, {1, 1, 0}, {2, 0, 0}, true},
      {hexagonal, {0, 0, 2}, {1, 0, 1}, true},    // h-k part rises though l falls
  };
  for (const Case& c : cases) {
    // The order of the two triples matters: hexagonal (1 1 0) then (2 0 0) is tried, the reverse
    // is not.
    EXPECT_EQ(basePairTried(c.system, c.first[0], c.first[1], c.first[2], c.second[0],
                            c.second[1], c.second[2]),
              c.tried)
        << (c.system == hexagonal ? "hexagonal " : "tetragonal ") << c.first[0] << c.first[1]
        << c.first[2] << " then " << c.second[0] << c.second[1] << c.second[2];
  }
}

// a = 6, c = 5 Å: (100) is line 1 and (001) line 2.
TEST(TetragonalStage, LinesOneAndTwoAsHundredAndOneGiveTheirValues) {
  // With λ²/4 = 0.59336 for Cu Kα1, X is 0.59336/36 and Y is 0.59336/25.
  const float X = 0.016482f, Y = 0.023734f;
  StageRun run(tetragonal, twoParameterLines(tetragonal, X, Y, 19), 1000.0f);
  // The next line, (1 1 0), lies at 2X = 0.032964, so these two come first. The exact comparisons
  // below rest on this: indexed as (1 0 0) and (0 0 1), the two lines are themselves the
  // coefficients.
  ASSERT_FLOAT_EQ(run.ctx.pattern.sst[1], X);
  ASSERT_FLOAT_EQ(run.ctx.pattern.sst[2], Y);
  runTetragonalHexagonalStage(run.ctx);
  // Entry 1 holds a trial only if the table is not empty, so this must stop the test before the
  // entry is read.
  ASSERT_GE(run.ctx.search.trials.trialCount, 1);
  const TrialSolution& best = run.ctx.search.trials.entries[1];
  EXPECT_EQ(best.indexedLines, 19);
  EXPECT_FLOAT_EQ(best.values[1], X);
  EXPECT_FLOAT_EQ(best.values[2], Y);
  EXPECT_NE(run.console.str().find("Tetragonal test.K= 19 XY=   .016482   .023734"),
            std::string::npos);
  EXPECT_EQ(run.ctx.search.trialsFound, run.ctx.search.trials.trialCount);
}

TEST(TetragonalStage, HeadersGoToTheirChannels) {
  StageRun run(tetragonal, twoParameterLines(tetragonal, 0.016482f, 0.023734f, 19), 1000.0f);
  // With LIST at 0 the trial lines stay off the console, so whole outputs can be compared.
  run.ctx.params.LIST = 0;
  runTetragonalHexagonalStage(run.ctx);
  const std::string header = " ** TETRAGONAL test **************** Max. volume= 1000.\n";
  const std::string block =
      " Selected base lines (1,2) (1,3) (2,3)\n"
      " Base line one.(HKL)-Max=    4    4    4 Max H+K+L=    4\n"
      " Base line two.(HKL)-Max=    4    4    4 Max H+K+L=    4\n";
  EXPECT_EQ(run.longOutput.str(), header + block);
  EXPECT_EQ(run.condensed.str(), header + block);
  // The console gets the header alone, without its leading blank and without the base line block
  // that both output files carry.
  EXPECT_EQ(run.consoleText(), "** TETRAGONAL test **************** Max. volume= 1000.\n");
}

// Rutile, a = 4.5937, c = 2.9587 Å, Cu Kα1.
TEST(TetragonalStage, RutileLeavesItsFormInTheTable) {
  const std::vector<float> lines =
      testing_support::readTwoThetaLines(std::string(KAVRI_TEST_DATA) + "/patterns/p04.dat");
  ASSERT_EQ(lines.size(), 20u);
  StageRun run(tetragonal, lines, 1000.0f);
  runTetragonalHexagonalStage(run.ctx);
  // λ²/4, so a tetragonal coefficient is this over the squared axis: X is about 0.02812 and Y
  // about 0.06778. The lines come from two-theta positions in a file, not from the form, hence a
  // tolerance twice that of the zinc oxide test.
  const float quarterWave2 = 1.5405981f * 1.5405981f / 4.0f;
  EXPECT_TRUE(run.hasTrial(quarterWave2 / (4.5937f * 4.5937f), quarterWave2 / (2.9587f * 2.9587f),
                           0.00002f));
}

// Zinc oxide, a = 3.2533, c = 5.2073 Å: X = λ²/(3a²).
TEST(HexagonalStage, HexagonalCellIsFound) {
  const float X = 1.5405981f * 1.5405981f / (3.0f * 3.2533f * 3.2533f);
  const float Y = 1.5405981f * 1.5405981f / (4.0f * 5.2073f * 5.2073f);
  StageRun run(hexagonal, twoParameterLines(hexagonal, X, Y, 19), 1000.0f);
  runTetragonalHexagonalStage(run.ctx);
  EXPECT_TRUE(run.hasTrial(X, Y, 0.00001f));
  EXPECT_EQ(run.ctx.search.trials.entries[1].indexedLines, 19);
  EXPECT_NE(run.console.str().find("Hexagonal test.K= 19 XY="), std::string::npos);
  EXPECT_NE(run.longOutput.str().find(" ** HEXAGONAL test ***************** Max. volume= 1000.\n"),
            std::string::npos);
}

// The two blocks show how the minima pass between the stages: the tetragonal stage leaves its
// working minimum in minCoefficientHex, and the hexagonal stage works with 4/3 of what it finds
// there. Only the minima are checked, so tetragonal lines serve for both runs.
TEST(HexagonalStage, MinimaFollowTheTetragonalStageOrTheReader) {
  const std::vector<float> lines = twoParameterLines(tetragonal, 0.016482f, 0.023734f, 19);
  {
    // Without a tetragonal stage the X minimum is 4/3 of minCoefficientHex as read.
    StageRun run(hexagonal, lines, 1000.0f);
    run.ctx.params.LIST = 0;
    run.ctx.params.minCoefficientHex = 0.003f;
    runTetragonalHexagonalStage(run.ctx);
    // 0.003 · 4/3 = 0.004 becomes the working minimum, while the value it came from is left as it
    // was.
    EXPECT_FLOAT_EQ(run.ctx.params.minCoefficient, 0.003f * 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(run.ctx.params.minCoefficientHex, 0.003f);
  }
  {
    // The tetragonal stage sets minCoefficientHex to the working minimum.
    StageRun run(tetragonal, lines, 1000.0f);
    run.ctx.params.LIST = 0;
    run.ctx.params.minCoefficientHex = 0.003f;
    // Taken before the run, so the check compares with the minimum the stage started from.
    const float working = run.ctx.params.minCoefficient;
    runTetragonalHexagonalStage(run.ctx);
    EXPECT_FLOAT_EQ(run.ctx.params.minCoefficientHex, working);
  }
}

}  // namespace
}  // namespace kavri
