// The monoclinic stage: its passes, its report lines and a run on a real pattern.
#include <gtest/gtest.h>

#include <string>

#include "search/monoclinic_fixture.h"
#include "search/monoclinic_stage.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;

const std::string p12 = std::string(KAVRI_TEST_DATA) + "/patterns/p12.dat";

// Baddeleyite, P2_1/c: a = 5.1462, b = 5.2082, c = 5.3155 Å, beta = 99.249°.
constexpr float baddeleyiteVolume = 140.62f;

void loadBaddeleyite(MonoclinicFixture& f, float volume, int mono) {
  f.setLines(testing::readTwoThetaPattern(p12));
  ASSERT_EQ(f.ctx.pattern.lineCount, 25);
  f.derive(volume, mono);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(MonoclinicStage, MonoZeroGoesStraightToTheMonoclinicEnd) {
  MonoclinicFixture f;
  loadBaddeleyite(f, 1000.0f, 0);
  f.ctx.state.mode90 = 1;
  f.ctx.state.monoclinicRepeat = 1;
  f.ctx.state.shortMode = 1;
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(f.condensed.str(), "");
  EXPECT_EQ(f.console.str(), "");
  EXPECT_EQ(f.ctx.state.monoclinicPass, 2);
  EXPECT_EQ(f.ctx.params.MONOGAM, 0);
  EXPECT_EQ(f.ctx.state.monoclinicRepeat, 2);
  EXPECT_EQ(f.ctx.search.trials.trialCount, 0);
}

TEST(MonoclinicStage, NegativeMonoSkipsThe020SearchAndIsRestoredAfterTheZonePass) {
  MonoclinicFixture f;
  loadBaddeleyite(f, 1000.0f, -120);
  f.ctx.state.shortMode = 1;
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.longOutput.str(),
            " ** MONOCLINIC test **************** Max. volume= 1000.\n"
            " Max beta allowed= -120 deg.\n");
  EXPECT_EQ(f.condensed.str(), f.longOutput.str());
  EXPECT_TRUE(contains(f.console.str(), "Monoclinic dominant zone test  \n"));
  EXPECT_FALSE(contains(f.console.str(), "(020)-search"));
  EXPECT_EQ(f.ctx.params.MONO, -120);
  EXPECT_EQ(f.ctx.state.shortMode, 0);
  EXPECT_EQ(f.ctx.state.monoclinicPass, 2);
}

// With MONOGAM = 1 every base-line set is one call; the call after the last
// set ends the monoclinic test. Without mode90 the volume limit stays put.
TEST(MonoclinicStage, OneBaseLineSetPerCallWithMonogam) {
  MonoclinicFixture f;
  loadBaddeleyite(f, 1000.0f, 135);
  f.ctx.params.MONOGAM = 1;
  f.ctx.state.mode90 = 0;
  int calls = 0;
  while (f.ctx.search.baseSetPosition == 0 && calls < 3) {
    runMonoclinicStage(f.ctx);
    ++calls;
  }
  ASSERT_EQ(f.ctx.search.baseSetPosition, 2);
  const float limit = f.ctx.state.adaptiveLimit;
  EXPECT_FLOAT_EQ(limit, f.ctx.search.determinantLimit);
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.ctx.search.baseSetPosition, 3);
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.ctx.search.baseSetPosition, 4);
  EXPECT_EQ(f.ctx.params.MONOGAM, 1);
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.ctx.search.baseSetPosition, 0);
  EXPECT_EQ(f.ctx.params.MONOGAM, 0);
  EXPECT_EQ(f.ctx.state.adaptiveLimit, limit);
  EXPECT_FALSE(contains(f.longOutput.str(), "New monoclinic volume limit"));
  EXPECT_TRUE(contains(f.longOutput.str(),
                       " Selected base lines (1,2,3,4) (1,2,3,5) (1,2,4,5)\n"
                       " Base line one.(HKL)-Max=    2    2    2 Max H+K+L=    2\n"));
}

// A selected base line beyond the observed lines gives its sets nothing to
// solve; the set is passed over and the following sets run as usual.
TEST(MonoclinicStage, SelectedLineBeyondTheObservedLinesIsPassedOver) {
  MonoclinicFixture f;
  loadBaddeleyite(f, 1000.0f, 135);
  f.ctx.params.SELECT = 30;
  f.ctx.params.MONOSET = 4;
  f.ctx.state.monoclinicPass = 2;  // straight to the general test
  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.ctx.search.baseLines[1], 30);
  EXPECT_EQ(f.ctx.search.trials.trialCount, 0);
  EXPECT_TRUE(contains(f.longOutput.str(), " Selected base lines (30,1,2,3) (30,1,2,4) (30,1,3,4)\n"));
  runMonoclinicStage(f.ctx);
  runMonoclinicStage(f.ctx);
  runMonoclinicStage(f.ctx);  // set 4, (1,3,4,5), does not use SELECT
  EXPECT_EQ(f.ctx.search.baseLines[1], 1);
  EXPECT_GT(f.ctx.search.trials.trialCount, 0);
}

// The (020)-search and the general test on baddeleyite leave a trial of the
// true lattice in the table (the axes may differ, the volume may not).
TEST(MonoclinicStage, FindsTheBaddeleyiteCell) {
  MonoclinicFixture f;
  loadBaddeleyite(f, 1000.0f, 135);
  f.ctx.params.MONOGAM = 0;
  f.ctx.params.MONOSET = 7;
  f.ctx.state.mode90 = 1;
  f.ctx.state.shortMode = 0;
  bool found = false;
  for (int call = 0; call < 4 && !found; ++call) {
    runMonoclinicStage(f.ctx);
    const TrialTable& trials = f.ctx.search.trials;
    for (int i = 1; i <= trials.trialCount; ++i) {
      if (trials.entries[i].indexedLines >= f.ctx.params.USE - 1 &&
          std::fabs(f.trialVolume(i) - baddeleyiteVolume) < 1.0f) {
        found = true;
      }
    }
    if (f.ctx.params.MONOGAM == 0 && f.ctx.search.baseSetPosition == 0) break;
  }
  EXPECT_TRUE(found);
  f.streams.closeAll();
  EXPECT_GT(f.ctx.state.solutions020 + f.ctx.state.solutionsGeneral, 0);
  EXPECT_TRUE(contains(f.console.str(), "(020)-search\nEnd of (020)-search\n"));
  // mode90: every 25 trials the limit follows the trial volumes.
  EXPECT_TRUE(contains(f.longOutput.str(), " New monoclinic volume limit="));
  EXPECT_NE(f.ctx.state.adaptiveLimit, f.ctx.search.determinantLimit);
}

// b long enough that (0 2 0), (1 1 0) and (1 3 0) are all among the first
// lines: the (020)-search finds the cell, indexing every test line, and the
// stage ends right after it; the next call goes on with the zone pass.
TEST(MonoclinicStage, ANearlyComplete020TrialEndsTheStage) {
  const float a = 4.6f, b = 9.3f, c = 5.2f, beta = 101.0f, wave = 1.5405981f;
  MonoclinicFixture f;
  f.setLines(testing::monoclinicLines(a, b, c, beta, wave, 19));
  f.derive(1000.0f, 135);
  f.ctx.state.shortMode = 1;
  runMonoclinicStage(f.ctx);
  f.streams.closeAll();
  EXPECT_EQ(f.ctx.state.monoclinicPass, 1);
  EXPECT_GT(f.ctx.state.solutions020, 0);
  const std::string console = f.console.str();
  EXPECT_EQ(console.substr(console.size() - 20), "End of (020)-search\n");
  const TrialTable& trials = f.ctx.search.trials;
  ASSERT_GT(trials.trialCount, 0);
  EXPECT_GE(trials.entries[1].indexedLines, f.ctx.params.USE - 1);
  EXPECT_NEAR(f.trialVolume(1), a * b * c * std::sin(beta * 0.0174533f), 1.0f);

  runMonoclinicStage(f.ctx);
  EXPECT_EQ(f.ctx.state.monoclinicPass, 2);
  EXPECT_EQ(f.ctx.state.shortMode, 0);
}

}  // namespace
}  // namespace kavri
