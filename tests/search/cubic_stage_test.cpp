// The cubic stage on hand-made cubic patterns: trials found, header and progress lines.
#include "search/cubic_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_context.h"

namespace kavri {
namespace {

constexpr float copperWave = 1.540598f;

class CubicStage : public ::testing::Test, public testing_support::TestContext {
 protected:
  CubicStage() {
    RunParameters& p = ctx.params;
    p.WAVE = copperWave;
    p.minCoefficient = p.WAVE * p.WAVE / (4.0f * p.CEM * p.CEM);
    p.minCoefficientSaved = p.minCoefficient;
    p.d1Scaled = 20;
    p.d2Scaled = 40;
    const float w2 = p.WAVE * p.WAVE;
    ctx.state.detScale = w2 * w2 * w2 / 64.0f;
  }

  // The lines X·n for the given sums of squares n, all of them test lines.
  void setLines(float X, const std::vector<int>& squareSums) {
    ObservedPattern& pattern = ctx.pattern;
    pattern.lineCount = static_cast<int>(squareSums.size());
    for (int i = 1; i <= pattern.lineCount; ++i) {
      pattern.sst[i] = X * static_cast<float>(squareSums[i - 1]);
      pattern.sstScaled[i] = static_cast<int>(100000.0f * pattern.sst[i] + 0.5f);
    }
    pattern.sstScaledLimit = pattern.sstScaled[pattern.lineCount] + 60;
    ctx.params.USE = pattern.lineCount;
    ctx.params.IQ = pattern.lineCount;
  }

  // What the driver sets up before it runs a stage.
  void setVolume(float volume) {
    ctx.params.VOL = volume;
    ctx.search.determinantLimit = ctx.state.detScale / (volume * volume);
    ctx.search.scaledSsqtl = static_cast<int>(ctx.params.SSQTL * 100000.0f + 0.5f);
  }

  std::vector<float> storedX() const {
    std::vector<float> out;
    const TrialTable& t = ctx.search.trials;
    for (int i = 1; i <= t.trialCount; ++i) out.push_back(t.entries[i].values[1]);
    return out;
  }
};

// Silicon, a = 5.43102 Å, face-centred: h² + k² + l² = 3, 8, 11, 16, ...
const std::vector<int> siliconSums = {3, 8, 11, 16, 19, 24, 27, 32, 35, 40, 43, 48};

float siliconX() { return copperWave * copperWave / (4.0f * 5.43102f * 5.43102f); }

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-6f * expected[i]) << "entry " << i + 1;
  }
}

TEST_F(CubicStage, SiliconGivesTheTrueCellFirstAndItsSupercellsWithinTheVolume) {
  const float X = siliconX();
  setLines(X, siliconSums);
  setVolume(2000.0f);
  runCubicStage(ctx);
  // (1 1 1) on line 1 gives X; the cells a·√2 and 2a index every line too and
  // stay below 2000 Å³. a·√3 (X/3 = 0.0067056) would too, but scaled to 671
  // its (12 0 0) falls 64 above the last line, outside D2.
  expectNear(storedX(), {X, X / 2.0f, X / 4.0f});
  for (int i = 1; i <= ctx.search.trials.trialCount; ++i) {
    EXPECT_EQ(ctx.search.trials.entries[i].indexedLines, 12);
  }
  EXPECT_EQ(ctx.search.trialsFound, ctx.search.trials.trialCount);
  EXPECT_EQ(ctx.search.analysisStarted, 0);
}

TEST_F(CubicStage, CountsItsScreenedTrialsAsCubicOnly) {
  setLines(siliconX(), siliconSums);
  setVolume(2000.0f);
  runCubicStage(ctx);
  const std::int64_t* screened = ctx.search.statistics.screened;
  // Every stored trial was screened, and so were the ones that fell short of IQ.
  EXPECT_GT(screened[cubic], ctx.search.trialsFound);
  for (int system : {tetragonal, orthorhombic, hexagonal, monoclinic, triclinic}) {
    EXPECT_EQ(screened[system], 0) << "system " << system;
  }
  const std::int64_t first = screened[cubic];
  runCubicStage(ctx);
  EXPECT_EQ(screened[cubic], 2 * first) << "the counts add up over the run";
}

TEST_F(CubicStage, TheVolumeLimitRejectsTheLargerCells) {
  const float X = siliconX();
  setLines(X, siliconSums);
  setVolume(1000.0f);  // 2a has 1281 Å³
  runCubicStage(ctx);
  expectNear(storedX(), {X, X / 2.0f});
}

TEST_F(CubicStage, PrimitivePatternStoresItsCellOnceFromBothBaseLines) {
  const float X = 0.0344f;  // a of about 4.15 Å
  setLines(X, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14});
  setVolume(2000.0f);
  runCubicStage(ctx);
  int sameCell = 0;
  for (float x : storedX()) sameCell += std::fabs(x - X) < 0.00005f ? 1 : 0;
  EXPECT_EQ(sameCell, 1);
  EXPECT_EQ(ctx.search.trials.entries[1].values[1], X) << "line 1 as (1 0 0)";
}

TEST_F(CubicStage, WritesItsHeaderLines) {
  setLines(siliconX(), siliconSums);
  setVolume(2000.0f);
  runCubicStage(ctx);
  const std::string header =
      " ** CUBIC test ********************* Max. volume= 2000.\n"
      " Selected base lines (1) (2)\n"
      " Base line one.(HKL)-Max=    4    4    4 Max H+K+L=    6\n";
  EXPECT_EQ(longOutput.str(), header);
  EXPECT_EQ(condensed.str(), header);
  EXPECT_EQ(consoleText(), "** CUBIC test ********************* Max. volume= 2000.\n")
      << "only the first header line, without progress lines when LIST is 0";
}

TEST_F(CubicStage, ListWritesAProgressLineForEveryTrialIncludingDuplicates) {
  setLines(siliconX(), siliconSums);
  setVolume(1000.0f);
  ctx.params.LIST = 1;
  runCubicStage(ctx);
  // Line 1 gives X and X/2; line 2 gives them again as (4 0 0) and (2 2 0).
  EXPECT_EQ(consoleText(),
            "** CUBIC test ********************* Max. volume= 1000.\n"
            "Cubic test.K= 12 X=   .020117\n"
            "Cubic test.K= 12 X=   .010058\n"
            "Cubic test.K= 12 X=   .010058\n"
            "Cubic test.K= 12 X=   .020117\n");
  EXPECT_EQ(ctx.search.trials.trialCount, 2);
}

TEST_F(CubicStage, ZeroIndexLimitsFindNothingAndKeepEarlierTrials) {
  setLines(siliconX(), siliconSums);
  setVolume(2000.0f);
  ctx.params.KH = ctx.params.KK = ctx.params.KL = 0;
  ctx.search.trials.trialCount = 1;  // left by an earlier stage; the test does not clear it
  ctx.search.trials.entries[1].indexedLines = 5;
  runCubicStage(ctx);
  EXPECT_EQ(ctx.search.trials.trialCount, 1);
  EXPECT_EQ(ctx.search.trials.entries[1].indexedLines, 5);
  EXPECT_EQ(ctx.search.trialsFound, 1);
}

TEST_F(CubicStage, ATrialEqualToTheMinimumIsRejected) {
  const float X = 0.02f;
  setLines(X, {1, 2, 3, 4, 5, 6, 8});
  setVolume(2000.0f);
  ctx.search.determinantLimit = 0.0f;  // the working minimum decides alone
  ctx.params.minCoefficient = X;
  runCubicStage(ctx);
  EXPECT_EQ(ctx.search.trials.trialCount, 0);

  ctx.params.minCoefficient = 0.0199f;
  runCubicStage(ctx);
  ASSERT_EQ(ctx.search.trials.trialCount, 1);
  EXPECT_EQ(ctx.search.trials.entries[1].values[1], X);
}

}  // namespace
}  // namespace kavri
