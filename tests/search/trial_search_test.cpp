// The search driver: interrupt poll, stage limits, dispatch and the too-few-lines exits.
#include "search/trial_search.h"

#include <gtest/gtest.h>

#include <string>

#include "report/run_ended.h"
#include "support/test_context.h"

namespace kavri {
namespace {

// Runs the search driver on a context prepared by hand, then checks what it leaves in that
// context, in the long and condensed outputs and on the console. The constructor supplies
// parameters, volume limits and twelve evenly spaced lines. A test then changes the few fields
// that select its path through the driver and calls runTrialSearch. Tests that need fewer lines
// call setLineCount again before the run, because the line count, USE, IQ and the scaled limit
// must agree with one another.
class TrialSearch : public ::testing::Test, public testing_support::TestContext {
 protected:
  TrialSearch() {
    RunParameters& p = ctx.params;
    // By Bragg's law this is sin² for a spacing of CEM at wavelength WAVE, so a larger CEM gives a
    // smaller minimum.
    p.minCoefficientSaved = p.WAVE * p.WAVE / (4.0f * p.CEM * p.CEM);
    p.minCoefficient = p.minCoefficientSaved;
    p.d1Scaled = 20;
    p.d2Scaled = 40;
    // No index triples: a cubic stage writes only its header lines.
    p.KH = p.KK = p.KL = 0;
    const float w2 = p.WAVE * p.WAVE;
    // WAVE to the sixth power over 64 is the product of three WAVE²/4 factors; divided by a
    // squared volume it gives the determinant limit checked below.
    ctx.state.detScale = w2 * w2 * w2 / 64.0f;
    ctx.state.searchVolume = 1000.0f;
    ctx.state.fullVolume = 2000.0f;
    setLineCount(12);
  }

  // Entries are 1-based and the scaled value is the plain one times 100000. A smaller n leaves the
  // old entries above n in the arrays, so only the counts set here shorten the pattern.
  void setLineCount(int n) {
    for (int i = 1; i <= n; ++i) {
      ctx.pattern.sst[i] = 0.01f * static_cast<float>(i);
      ctx.pattern.sstScaled[i] = 1000 * i;
    }
    ctx.pattern.lineCount = n;
    // The 60 is d1Scaled plus d2Scaled (20 + 40), so the limit lies both tolerances above the last
    // line.
    ctx.pattern.sstScaledLimit = 1000 * n + 60;
    ctx.params.USE = n;
    ctx.params.IQ = n;
  }
};

TEST_F(TrialSearch, InterruptKeyEndsTheRunBeforeAnyLine) {
  for (int key : {'i', 'I'}) {
    streams.setKeyboardPoll([key] { return key; });
    try {
      runTrialSearch(ctx);
      // Reached only if no exception came; FAIL leaves the test body at once, so the second key is
      // then not tried.
      FAIL() << "the run goes on after key " << static_cast<char>(key);
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.reason, RunEnded::Reason::interrupted);
    }
  }
  EXPECT_EQ(longOutput.str(), "");
  EXPECT_EQ(consoleText(), "");
}

TEST_F(TrialSearch, AnyOtherKeyIsIgnored) {
  streams.setKeyboardPoll([] { return 'x'; });
  runTrialSearch(ctx);
  EXPECT_NE(longOutput.str().find(" ** CUBIC test"), std::string::npos);
}

TEST_F(TrialSearch, EveryCallSetsTheLimitsOfItsVolumeLevel) {
  struct Case {
    int volumeLevel;
    float volume;
  };
  // Levels 0 and 1 take searchVolume and level 2 takes fullVolume. Doubling the volume divides the
  // determinant limit by four.
  for (const Case c : {Case{0, 1000.0f}, Case{1, 1000.0f}, Case{2, 2000.0f}}) {
    ctx.state.volumeLevel = c.volumeLevel;
    ctx.params.minCoefficient = 0.5f;  // as a hexagonal stage may leave it
    runTrialSearch(ctx);
    EXPECT_EQ(ctx.params.VOL, c.volume) << "level " << c.volumeLevel;
    EXPECT_EQ(ctx.search.determinantLimit, ctx.state.detScale / (c.volume * c.volume));
    EXPECT_EQ(ctx.params.minCoefficient, ctx.params.minCoefficientSaved);
  }
  EXPECT_EQ(ctx.search.scaledSsqtl, 5000);
  // The last used line, 0.12, plus the two tolerances. The comparison is exact, so the order of
  // the additions matters.
  EXPECT_EQ(ctx.search.triclinicCountBound, 0.12f + 0.0002f + 0.0004f);
  EXPECT_NE(longOutput.str().find("Max. volume= 2000."), std::string::npos);
}

TEST_F(TrialSearch, SystemsWithoutAStageOfTheirOwnRunTheCubicTest) {
  // The value triclinic belongs here because the triclinic path is entered through tricStage, not
  // through crystalSystem.
  for (int system : {int{cubic}, int{triclinic}, 0, 9}) {
    longOutput.str("");
    ctx.state.crystalSystem = system;
    runTrialSearch(ctx);
    // With a start position of 0, rfind can match only at the very beginning, so this checks a
    // prefix.
    EXPECT_EQ(longOutput.str().rfind(" ** CUBIC test", 0), 0u) << "system " << system;
  }
}

TEST_F(TrialSearch, TooFewLinesForTheMonoclinicTest) {
  setLineCount(7);
  ctx.state.crystalSystem = monoclinic;
  // Nonzero starting values let the checks tell a field the driver clears (trialCount) from those
  // it leaves alone.
  ctx.search.trials.trialCount = 3;
  ctx.search.trialsFound = 3;
  ctx.search.analysisStarted = 1;
  runTrialSearch(ctx);
  const std::string line = " Too few lines for monoclinic test \n";
  EXPECT_EQ(longOutput.str(), line);
  EXPECT_EQ(condensed.str(), line);
  EXPECT_EQ(consoleText(), line.substr(1));
  EXPECT_EQ(ctx.search.trials.trialCount, 0);
  EXPECT_EQ(ctx.state.tricStage, 5);
  // Returned without the stage end.
  EXPECT_EQ(ctx.search.trialsFound, 3);
  EXPECT_EQ(ctx.search.analysisStarted, 1);
}

TEST_F(TrialSearch, EightLinesAreEnoughForTheMonoclinicTest) {
  setLineCount(8);
  ctx.state.crystalSystem = monoclinic;
  ctx.params.MONO = 0;  // only the monoclinic end: no search needed to see the entry
  ctx.search.analysisStarted = 1;
  runTrialSearch(ctx);
  EXPECT_EQ(longOutput.str().find("Too few lines"), std::string::npos);
  EXPECT_EQ(ctx.state.tricStage, 1);
  EXPECT_EQ(ctx.search.analysisStarted, 0) << "the stage ended normally";
}

TEST_F(TrialSearch, TooFewLinesForTheTriclinicTests) {
  // Nine lines are too few, while the fixture's twelve get past this check in the next test.
  setLineCount(9);
  ctx.state.tricStage = 2;
  ctx.search.analysisStarted = 1;
  runTrialSearch(ctx);
  const std::string line = " Too few lines for triclinic tests \n";
  EXPECT_EQ(longOutput.str(), line);
  EXPECT_EQ(condensed.str(), line);
  EXPECT_EQ(consoleText(), line.substr(1));
  EXPECT_EQ(ctx.state.tricStage, 6);
  EXPECT_EQ(ctx.search.analysisStarted, 1);
}

TEST_F(TrialSearch, KAVRI97SkipsTheTriclinicStageOnceASolutionIsFound) {
  ctx.state.tricStage = 2;
  ctx.state.mode97 = 1;
  ctx.state.mode97Solutions = 1;
  ctx.state.crystalSystem = monoclinic;
  runTrialSearch(ctx);
  EXPECT_EQ(ctx.state.finishAfterSearch, 1);
  EXPECT_EQ(ctx.state.tricStage, 2);
  EXPECT_EQ(ctx.state.crystalSystem, monoclinic);
  EXPECT_EQ(longOutput.str(), "");
  EXPECT_EQ(consoleText(), "");
}

// Both exits apply here. A tricStage of 6 with finishAfterSearch still 0 shows that the line check
// won.
TEST_F(TrialSearch, TheLineCountIsCheckedBeforeTheKAVRI97Skip) {
  setLineCount(9);
  ctx.state.tricStage = 2;
  ctx.state.mode97 = 1;
  ctx.state.mode97Solutions = 1;
  runTrialSearch(ctx);
  EXPECT_EQ(ctx.state.tricStage, 6);
  EXPECT_EQ(ctx.state.finishAfterSearch, 0);
}

}  // namespace
}  // namespace kavri
