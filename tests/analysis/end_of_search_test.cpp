// The end-of-search analysis on hand-filled trial tables: which trial comes next and which stage follows.
#include "analysis/end_of_search.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_context.h"

namespace kavri {
namespace {

// Plays the part of the driver around endOfSearchAnalysis and checks its three answers: evaluate
// the next trial, search again, or finish. stageEnded leaves the context as a search stage would,
// and with analysisStarted at 0 the next call opens a new analysis. Further calls continue through
// the same trial table until it is used up, then set crystalSystem and volumeLevel for the
// following stage. stageEnded does not touch the volume level, the monoclinic pass or the
// triclinic stage, so tests that depend on these set them separately.
struct Analysis : testing_support::TestContext {
  // A stage of `system` has just returned with these trials (values(1..7) each).
  void stageEnded(int system, std::initializer_list<std::initializer_list<float>> trials) {
    ctx.state.crystalSystem = system;
    TrialTable& table = ctx.search.trials;
    table.trialCount = 0;
    for (const auto& values : trials) {
      TrialSolution& entry = table.entries[++table.trialCount];
      // Earlier trials get more indexed lines (19, 18, 17 and so on), so the order in the list is
      // also the order from best to worst.
      entry.indexedLines = 20 - table.trialCount;
      int slot = 1;
      for (float v : values) entry.values[slot++] = v;
    }
    // Both counts have to agree; the last test shows that a mismatch makes the table count as
    // empty.
    ctx.search.trialsFound = table.trialCount;
    ctx.search.analysisStarted = 0;
  }

  int call() { return endOfSearchAnalysis(ctx); }
};

TEST(EndOfSearch, TrialsAreHandedOutBestFirst) {
  Analysis a;
  a.stageEnded(orthorhombic, {{0.3f, 0.2f, 0.1f, 0.006f}, {0.6f, 0.5f, 0.4f, 0.12f}, {0.9f, 0.8f, 0.7f, 0.5f}});
  a.ctx.state.volumeLevel = 0;
  // For an orthorhombic trial A11 comes from the third value, so these are the third numbers of
  // the three trials in their order.
  const float expectedA11[] = {0.1f, 0.4f, 0.7f};
  for (float a11 : expectedA11) {
    // Cleared before each call, so that the 3 found afterwards must have been set by that call.
    a.ctx.evaluation.cyclesLeft = 0;
    ASSERT_EQ(a.call(), evaluateNextCandidate);
    EXPECT_EQ(a.ctx.form.A11, a11);
    EXPECT_EQ(a.ctx.evaluation.cyclesLeft, 3);
    EXPECT_EQ(a.ctx.state.crystalSystem, orthorhombic);
  }
  // The fourth call finds no trial left and moves on to the next system instead.
  EXPECT_EQ(a.call(), searchAgain);
  EXPECT_EQ(a.ctx.state.crystalSystem, monoclinic);
  EXPECT_EQ(a.longOutput.str() + a.condensed.str() + a.console.str(), "");
}

TEST(EndOfSearch, TrialIsCopiedIntoTheFormBySystem) {
  struct Case {
    int system;
    QuadraticForm expected;  // A11, A22, A33, A13, A12, A23
  };
  // Slots that a system does not write keep 9 (A13..A23) or are cleared (A22, A33).
  const Case cases[] = {
      {cubic, {1, 0, 0, 9, 9, 9}},
      {tetragonal, {1, 2, 0, 9, 9, 9}},
      {hexagonal, {1, 2, 0, 9, 9, 9}},
      {orthorhombic, {3, 2, 1, 9, 9, 9}},
      {monoclinic, {3, 2, 1, 4, 9, 9}},
      {triclinic, {1, 2, 3, 5, 4, 6}},
  };
  for (const Case& k : cases) {
    Analysis a;
    // A 9 occurs nowhere among the trial values 1 to 7, so a slot that still holds it was not
    // written.
    a.ctx.form = {9, 9, 9, 9, 9, 9};
    // The values equal their own positions, so the expected numbers name the source slot:
    // monoclinic A13 = 4 comes from the fourth value, while triclinic A13 = 5 comes from the fifth
    // and A12 from the fourth.
    a.stageEnded(k.system, {{1, 2, 3, 4, 5, 6, 7}});
    ASSERT_EQ(a.call(), evaluateNextCandidate);
    for (int slot = 1; slot <= 6; ++slot) {
      EXPECT_EQ(a.ctx.form.slot(slot), k.expected.slot(slot)) << "system " << k.system << " slot " << slot;
    }
  }
}

TEST(EndOfSearch, SystemsFollowEachOtherAtBothVolumeLevels) {
  struct Case {
    int system, volumeLevel, nextSystem, nextLevel;
  };
  const Case cases[] = {
      {cubic, 0, tetragonal, 0},        {tetragonal, 0, hexagonal, 0},   {hexagonal, 0, orthorhombic, 0},
      {orthorhombic, 0, monoclinic, 0}, {cubic, 1, cubic, 2},            {orthorhombic, 1, orthorhombic, 2},
      {cubic, 2, tetragonal, 1},        {hexagonal, 2, orthorhombic, 1}, {orthorhombic, 2, monoclinic, 1},
  };
  // Level 0 goes straight to the next system. Level 1 repeats the same system at level 2, and
  // level 2 goes to the next system back at level 1: cubic/1, cubic/2, tetragonal/1.
  for (const Case& k : cases) {
    Analysis a;
    // Without trials the first call already ends the stage.
    a.stageEnded(k.system, {});
    a.ctx.state.volumeLevel = k.volumeLevel;
    EXPECT_EQ(a.call(), searchAgain);
    EXPECT_EQ(a.ctx.state.crystalSystem, k.nextSystem) << k.system << "/" << k.volumeLevel;
    EXPECT_EQ(a.ctx.state.volumeLevel, k.nextLevel) << k.system << "/" << k.volumeLevel;
  }
}

TEST(EndOfSearch, HalfVolumeCubicStageIsSearchedTwice) {
  Analysis a;
  a.ctx.state.volumeLevel = 1;
  a.stageEnded(cubic, {});
  EXPECT_EQ(a.call(), searchAgain);
  EXPECT_EQ(a.ctx.state.crystalSystem, cubic);
  EXPECT_EQ(a.ctx.state.volumeLevel, 2);
  // Starts a new analysis but keeps the volume level, so the 2 left by the first call decides what
  // follows now.
  a.stageEnded(cubic, {});
  EXPECT_EQ(a.call(), searchAgain);
  EXPECT_EQ(a.ctx.state.crystalSystem, tetragonal);
  EXPECT_EQ(a.ctx.state.volumeLevel, 1);
}

TEST(EndOfSearch, EvaluationChangingTheSystemDoesNotChangeTheNextStage) {
  Analysis a;
  a.stageEnded(orthorhombic, {{0.3f, 0.2f, 0.1f, 0.006f}});
  ASSERT_EQ(a.call(), evaluateNextCandidate);
  a.ctx.state.crystalSystem = cubic;  // as after a symmetry test
  EXPECT_EQ(a.call(), searchAgain);
  // The stage recorded when the analysis began counts, not the system in the state: orthorhombic
  // leads to monoclinic, where cubic would have led to tetragonal.
  EXPECT_EQ(a.ctx.state.crystalSystem, monoclinic);
}

TEST(EndOfSearch, MonoclinicStage) {
  struct Case {
    int pass, monogam, mode90, code;
    bool differenceAnalysis;
  };
  const Case cases[] = {
      {1, 0, 0, searchAgain, false},    {2, 0, 0, searchAgain, false},     {3, 1, 0, searchAgain, false},
      {3, 0, 1, searchFinished, false}, {3, 0, 0, searchFinished, true},
  };
  // Passes 1 and 2 search again, and so does pass 3 with MONOGAM at 1. With MONOGAM at 0 pass 3
  // finishes, and writes the difference analysis unless mode90 is set.
  for (const Case& k : cases) {
    Analysis a;
    a.stageEnded(monoclinic, {});
    a.ctx.state.monoclinicPass = k.pass;
    a.ctx.params.MONOGAM = k.monogam;
    a.ctx.state.mode90 = k.mode90;
    // The difference analysis reads USE and the scaled lines, so both need sensible contents even
    // though one case alone gets that far.
    a.ctx.params.USE = 5;
    for (int i = 1; i <= 5; ++i) a.ctx.pattern.sstScaled[i] = 1000 * i;
    EXPECT_EQ(a.call(), k.code) << "pass " << k.pass;
    const bool written = a.longOutput.str().find(" PROGRAM FOR DIFFERENCE ANALYSIS") != std::string::npos;
    EXPECT_EQ(written, k.differenceAnalysis) << "pass " << k.pass;
    if (!k.differenceAnalysis) {
      EXPECT_EQ(a.longOutput.str() + a.console.str(), "");
    }
  }
}

TEST(EndOfSearch, DifferenceAnalysisTakesAtMostTwentyLines) {
  Analysis a;
  a.stageEnded(monoclinic, {});
  a.ctx.state.monoclinicPass = 3;
  a.ctx.params.MONOGAM = 0;
  a.ctx.params.USE = 20;
  for (int i = 1; i <= 20; ++i) a.ctx.pattern.sstScaled[i] = 1000 + 37 * i * i;
  EXPECT_EQ(a.call(), searchFinished);
  EXPECT_NE(a.longOutput.str().find(" Number of sine square(Theta) used=   20\n"), std::string::npos);
}

TEST(EndOfSearch, TriclinicDominantZoneTestEnd) {
  Analysis a;
  a.stageEnded(triclinic, {});
  a.ctx.state.tricStage = 2;
  EXPECT_EQ(a.call(), searchAgain);
  EXPECT_EQ(a.longOutput.str(), " End of triclinic dominant zone test \n");
  EXPECT_EQ(a.condensed.str(), " End of triclinic dominant zone test \n");
  // The console text has neither the leading blank nor the line end that both files get.
  EXPECT_EQ(a.console.str(), "End of triclinic dominant zone test ");
}

TEST(EndOfSearch, InterruptedGeneralTriclinicTestContinues) {
  Analysis a;
  a.stageEnded(triclinic, {});
  a.ctx.state.tricStage = 3;
  // This flag alone turns the end of stage 3 into another search; the next test leaves it out and
  // the search finishes.
  a.ctx.search.tricComplete = 1;
  EXPECT_EQ(a.call(), searchAgain);
  EXPECT_EQ(a.longOutput.str(), "");
}

TEST(EndOfSearch, EndOfTriclinicTest) {
  struct Case {
    int mode97, meritOverride, nixGiven;
    const char* longOutput;
    int overrideAfter;
  };
  const Case cases[] = {
      {0, 5, 3, " End of triclinic test \n", 5},
      {1, 5, 3, " End of triclinic test \n Max. De Wolff figure of merit found =    4\n", 4},
      {1, 1, 1, " End of triclinic test \n", 0},
      {1, 1, 3,
       " End of triclinic test \n Min. number of unindexed lines among the first \n   19 lines =     3\n", 0},
  };
  // Under mode97 the merit override drops by one and is reported if something remains: 5 becomes
  // 4, while 1 becomes 0 without a line. In that last situation the count of unindexed lines is
  // reported instead, provided nixGiven (3) differs from NIX (1).
  for (const Case& k : cases) {
    Analysis a;
    a.stageEnded(triclinic, {});
    a.ctx.state.tricStage = 3;
    a.ctx.state.mode97 = k.mode97;
    a.ctx.state.meritOverride = k.meritOverride;
    a.ctx.state.meritOverrideOn = 1;
    a.ctx.state.nixOverrideOn = 1;
    a.ctx.state.nixGiven = k.nixGiven;
    a.ctx.params.NIX = 1;
    a.ctx.params.USE = 19;
    EXPECT_EQ(a.call(), searchFinished);
    EXPECT_EQ(a.longOutput.str(), k.longOutput);
    EXPECT_EQ(a.condensed.str(), k.longOutput);
    EXPECT_EQ(a.ctx.state.meritOverride, k.overrideAfter);
    // Both switches go off under mode97 and stay on without it.
    EXPECT_EQ(a.ctx.state.meritOverrideOn, k.mode97 ? 0 : 1);
    EXPECT_EQ(a.ctx.state.nixOverrideOn, k.mode97 ? 0 : 1);
  }
}

TEST(EndOfSearch, MonoclinicStageSkippedForTooFewLinesEndsTheSearch) {
  // The driver returns from that stage without clearing analysisStarted, so
  // the orthorhombic stage is still recorded; it must not be chosen again.
  for (int volumeLevel : {0, 1, 2}) {
    Analysis a;
    a.ctx.state.volumeLevel = volumeLevel;
    a.stageEnded(orthorhombic, {{0.3f, 0.2f, 0.1f, 0.006f}});
    ASSERT_EQ(a.call(), evaluateNextCandidate);
    // Set by hand, because stageEnded would clear analysisStarted and with it the very situation
    // tested here.
    a.ctx.state.crystalSystem = monoclinic;
    a.ctx.state.tricStage = 5;
    a.ctx.search.trials.trialCount = 0;
    EXPECT_EQ(a.call(), searchFinished);
    EXPECT_EQ(a.longOutput.str(), "");
  }
}

TEST(EndOfSearch, TriclinicStageSkippedForTooFewLinesAfterTheMonoclinicStage) {
  Analysis a;
  a.stageEnded(monoclinic, {});
  a.ctx.state.monoclinicPass = 3;
  a.ctx.params.MONOGAM = 0;
  // With mode90 set the first call finishes without a difference analysis, so the long output is
  // still empty for the check at the end.
  a.ctx.state.mode90 = 1;
  ASSERT_EQ(a.call(), searchFinished);
  a.ctx.state.crystalSystem = triclinic;
  a.ctx.state.tricStage = 6;  // the triclinic stage returned without its stage end
  EXPECT_EQ(a.call(), searchFinished);
  EXPECT_EQ(a.longOutput.str(), "");
}

TEST(EndOfSearch, CountOutsideTheTableIsTreatedAsEmpty) {
  Analysis a;
  a.stageEnded(cubic, {{0.1f, 0.1f, 0.1f, 0.001f}});
  a.ctx.search.trialsFound = 0;  // inconsistent with trialCount 1
  EXPECT_EQ(a.call(), searchAgain);
  // The stale trial is dropped rather than handed out, and the count is put right.
  EXPECT_EQ(a.ctx.search.trials.trialCount, 0);
}

}  // namespace
}  // namespace kavri
