// The trials the stages keep: a stage that meets the same inputs again
// screens its kept trials and must leave exactly what solving them anew
// leaves: the same report lines, trial table, counters and volume limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/kept_trials.h"
#include "search/monoclinic_fixture.h"
#include "search/monoclinic_stage.h"
#include "search/orthorhombic_stage.h"
#include "search/triclinic_stage.h"
#include "zone/triclinic_dominant_zone.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;

const std::string p12 = std::string(KAVRI_TEST_DATA) + "/patterns/p12.dat";
const std::string p14 = std::string(KAVRI_TEST_DATA) + "/patterns/p14.dat";
const std::string p09 = std::string(KAVRI_TEST_DATA) + "/patterns/p09.dat";

// What a stage leaves that a user or the next stage sees.
struct StageResult {
  std::string console, longOutput;
  TrialTable trials;
  int solutionsGeneral = 0, solutionsTriclinic = 0;
  float adaptiveLimit = 0.0f;
  int stops = 0;  // the general triclinic test's stops at a trial indexing every line
};

// The console ends a line only when the next one begins: a stage's part of
// it may start with the end of the line before.
std::string consolePart(const std::string& console, size_t from) {
  std::string part = console.substr(from);
  if (!part.empty() && part[0] == '\n') part.erase(0, 1);
  return part;
}

void expectSame(const StageResult& a, const StageResult& b) {
  EXPECT_TRUE(a.console == b.console) << "the console differs";
  EXPECT_TRUE(a.longOutput == b.longOutput) << "the long output differs";
  ASSERT_EQ(a.trials.trialCount, b.trials.trialCount);
  for (int i = 1; i <= a.trials.trialCount; ++i) {
    EXPECT_EQ(a.trials.entries[i].indexedLines, b.trials.entries[i].indexedLines) << i;
    for (int v = 1; v <= 7; ++v) EXPECT_EQ(a.trials.entries[i].values[v], b.trials.entries[i].values[v]);
  }
  EXPECT_EQ(a.solutionsGeneral, b.solutionsGeneral);
  EXPECT_EQ(a.solutionsTriclinic, b.solutionsTriclinic);
  EXPECT_EQ(a.adaptiveLimit, b.adaptiveLimit);
  EXPECT_EQ(a.stops, b.stops);
}

// What the stage run since these positions of the outputs left.
StageResult resultSince(const MonoclinicFixture& f, size_t consoleFrom, size_t longFrom,
                        int stops = 0) {
  StageResult r;
  r.console = consolePart(f.console.str(), consoleFrom);
  r.longOutput = f.longOutput.str().substr(longFrom);
  r.trials = f.ctx.search.trials;
  r.solutionsGeneral = f.ctx.state.solutionsGeneral;
  r.solutionsTriclinic = f.ctx.state.solutionsTriclinic;
  r.adaptiveLimit = f.ctx.state.adaptiveLimit;
  r.stops = stops;
  return r;
}

// A triclinic test from its start, with the count bound the driver sets.
void startTriclinicTest(MonoclinicFixture& f) {
  f.ctx.state.crystalSystem = triclinic;
  f.ctx.search.trials.trialCount = 0;
  f.ctx.state.solutionsTriclinic = 0;
  f.ctx.search.triclinicCountBound = f.ctx.pattern.sst[f.ctx.params.USE] + f.ctx.params.D1 +
                                     f.ctx.params.D2;
}

void load(MonoclinicFixture& f, const std::string& pattern) {
  f.setLines(testing::readTwoThetaPattern(pattern));
  f.derive(1000.0f, 135);
  f.ctx.params.LIST = 1;  // every trial's progress line
  f.ctx.state.mode90 = 1;  // the adaptive volume limit moves
}

// The general test over every base-line set, from a fresh start of the stage.
StageResult runGeneralTest(MonoclinicFixture& f) {
  const size_t consoleFrom = f.console.str().size(), longFrom = f.longOutput.str().size();
  f.ctx.params.MONOGAM = 0;
  f.ctx.params.MONOSET = 7;
  f.ctx.search.baseSetPosition = 0;
  f.ctx.search.trials.trialCount = 0;
  f.ctx.state.monoclinicPass = 2;  // straight to the general test
  f.ctx.state.solutionsGeneral = 0;
  runMonoclinicStage(f.ctx);
  return resultSince(f, consoleFrom, longFrom);
}

TEST(KeptTrials, AMonoclinicBaseLineSetSolvedAgainLeavesWhatSolvingItAnewLeaves) {
  MonoclinicFixture fresh, again;
  load(fresh, p12);
  load(again, p12);
  const StageResult first = runGeneralTest(again);
  ASSERT_GT(again.ctx.search.monoclinicSets.sets.size(), 0u) << "the sets are kept";
  const StageResult kept = runGeneralTest(again);
  const StageResult solved = runGeneralTest(fresh);
  EXPECT_GT(solved.solutionsGeneral, 25);
  expectSame(kept, solved);
  expectSame(first, solved);
}

TEST(KeptTrials, AFullMemorySolvesEverySetAnew) {
  MonoclinicFixture fresh, full;
  load(fresh, p12);
  load(full, p12);
  // No room for another set: nothing is kept, the results do not change.
  KeptTrialSets& memory = full.ctx.search.monoclinicSets;
  memory.sets.resize(KeptTrialSets::maxSets);
  expectSame(runGeneralTest(full), runGeneralTest(fresh));
  EXPECT_EQ(memory.sets.size(), static_cast<size_t>(KeptTrialSets::maxSets));
  EXPECT_TRUE(memory.trials.empty());

  // Room for a few trials only: each set is given up part of the way.
  MonoclinicFixture nearlyFull;
  load(nearlyFull, p12);
  KeptTrialSets& small = nearlyFull.ctx.search.monoclinicSets;
  small.trials.reserve(KeptTrialSets::maxTrials);
  small.trials.resize(KeptTrialSets::maxTrials - 10);
  expectSame(runGeneralTest(nearlyFull), runGeneralTest(fresh));
  EXPECT_TRUE(small.sets.empty());
  EXPECT_EQ(small.trials.size(), static_cast<size_t>(KeptTrialSets::maxTrials - 10));
}

// Room for several trials at once is given only when all of them fit; else
// the set is given up, as recording them one by one would end.
TEST(KeptTrials, SeveralTrialsAreRecordedOnlyWhenAllFit) {
  struct Case {
    long long room;
    int wanted;
    bool kept;
  };
  for (const Case c : {Case{3, 3, true}, Case{4, 3, true}, Case{2, 3, false}, Case{0, 0, true}}) {
    KeptTrialSets memory;
    memory.trials.reserve(KeptTrialSets::maxTrials);
    memory.trials.resize(static_cast<size_t>(KeptTrialSets::maxTrials - c.room - 1));
    KeptTrials set;
    ASSERT_TRUE(startRecording(memory, set));
    KeptTrials* record = &set;
    ASSERT_NE(recordTrials(memory, record, 1), nullptr);
    KeptTrial* slot = recordTrials(memory, record, c.wanted);
    EXPECT_EQ(slot != nullptr, c.kept) << c.room << " " << c.wanted;
    EXPECT_EQ(record != nullptr, c.kept);
    EXPECT_EQ(memory.trials.size(),
              static_cast<size_t>(set.first + (c.kept ? 1 + c.wanted : 0)));
    if (c.kept) {
      EXPECT_EQ(set.count, 1 + c.wanted);
    }
  }
}

StageResult runOrthorhombic(MonoclinicFixture& f) {
  const size_t consoleFrom = f.console.str().size(), longFrom = f.longOutput.str().size();
  runOrthorhombicStage(f.ctx);
  return resultSince(f, consoleFrom, longFrom);
}

// The orthorhombic stage keeps its dominant zone part and base-line sets; the
// second volume level meets them again with another determinant limit.
TEST(KeptTrials, TheOrthorhombicStageAtAnotherVolumeLeavesWhatSolvingAnewLeaves) {
  MonoclinicFixture fresh, again;
  load(fresh, p09);
  load(again, p09);
  fresh.ctx.params.SELECT = again.ctx.params.SELECT = 0;
  again.ctx.params.VOL = 250.0f;
  runOrthorhombic(again);
  ASSERT_EQ(again.ctx.search.orthorhombicSets.sets.size(), 7u);
  again.ctx.params.VOL = 1000.0f;
  const StageResult anew = runOrthorhombic(fresh);
  EXPECT_GT(anew.trials.trialCount, 1);
  EXPECT_NE(anew.console.find("Orthorhombic test.K="), std::string::npos);
  expectSame(runOrthorhombic(again), anew);
}

StageResult runZoneTest(MonoclinicFixture& f) {
  const size_t consoleFrom = f.console.str().size(), longFrom = f.longOutput.str().size();
  startTriclinicTest(f);
  triclinicDominantZoneTest(f.ctx);
  return resultSince(f, consoleFrom, longFrom);
}

// Kyanite gives trials beyond the volume limit and many within it; lines
// mostly of the zone 0.03·m² + 0.02·n² give zones with too few lines outside
// them (INDEX RETURNED AS ZERO).
TEST(KeptTrials, TheTriclinicZoneTestRunAgainLeavesWhatRunningItAnewLeaves) {
  const std::vector<float> zoneLines = {0.02f, 0.03f, 0.05f, 0.061f, 0.08f,
                                        0.093f, 0.11f, 0.12f, 0.14f, 0.18f};
  for (const bool kyanite : {true, false}) {
    MonoclinicFixture fresh, again;
    for (MonoclinicFixture* f : {&fresh, &again}) {
      if (kyanite) {
        load(*f, p14);
      } else {
        f->setLines(zoneLines);
        f->derive(1000.0f, 135);
        f->ctx.params.LIST = 1;
      }
      f->ctx.params.VOL = 400.0f;
    }
    const StageResult first = runZoneTest(again);
    ASSERT_EQ(again.ctx.search.solvedZoneTests.tests.size(), 1u);
    const StageResult kept = runZoneTest(again);
    const StageResult anew = runZoneTest(fresh);
    if (kyanite) {
      EXPECT_GT(anew.solutionsTriclinic, 25);
    } else {
      EXPECT_NE(anew.console.find(" INDEX RETURNED AS ZERO"), std::string::npos);
    }
    expectSame(kept, anew);
    expectSame(first, anew);
  }
}

// The general triclinic test from its start to the end of its walk, resumed
// after every stop as the search does.
StageResult runTriclinicGeneralTest(MonoclinicFixture& f) {
  const size_t consoleFrom = f.console.str().size(), longFrom = f.longOutput.str().size();
  startTriclinicTest(f);
  f.ctx.search.triclinicPhase = 2;  // the zone phase done
  runTriclinicStage(f.ctx, false);
  int stops = 0;
  while (f.ctx.search.tricComplete == 1) {
    ++stops;
    runTriclinicStage(f.ctx, false);
  }
  return resultSince(f, consoleFrom, longFrom, stops);
}

// Kyanite: the walk stops at trials that index every line and gives cells
// beyond the volume limit; walked first at a lower VOL, the kept cells meet a
// higher limit, and their edges are checked then. With a short largest edge
// many cells within the volume limit fail on their edges.
TEST(KeptTrials, TheTriclinicGeneralTestWalkedAgainLeavesWhatWalkingItAnewLeaves) {
  for (const float largestEdge : {0.0f, 9.0f}) {
    MonoclinicFixture fresh, again;
    for (MonoclinicFixture* f : {&fresh, &again}) {
      load(*f, p14);
      if (largestEdge > 0.0f) f->ctx.params.CEM = largestEdge;
    }
    again.ctx.params.VOL = 300.0f;
    const StageResult lower = runTriclinicGeneralTest(again);
    ASSERT_EQ(again.ctx.search.triclinicGeneralTests.tests.size(), 1u);
    EXPECT_GT(again.ctx.search.triclinicGeneralTests.screens.size(), 1000u);
    again.ctx.params.VOL = 1000.0f;
    const StageResult kept = runTriclinicGeneralTest(again);
    const StageResult keptAgain = runTriclinicGeneralTest(again);
    EXPECT_EQ(again.ctx.search.triclinicGeneralTests.tests.size(), 1u) << "one key for both volumes";
    const StageResult anew = runTriclinicGeneralTest(fresh);
    EXPECT_GT(anew.solutionsTriclinic, 25);
    EXPECT_GT(anew.stops, 0);
    EXPECT_GT(anew.solutionsTriclinic, lower.solutionsTriclinic);
    expectSame(kept, anew);
    expectSame(keptAgain, anew);
  }
}

// A memory that fills up part of the way keeps the steps before; the rest is
// screened anew, then and every later time.
TEST(KeptTrials, TheTriclinicGeneralTestWithAFullMemoryLeavesWhatWalkingItAnewLeaves) {
  MonoclinicFixture fresh, nearlyFull;
  load(fresh, p14);
  load(nearlyFull, p14);
  ScreenedGeneralTests& memory = nearlyFull.ctx.search.triclinicGeneralTests;
  memory.screens.reserve(ScreenedGeneralTests::maxScreens);
  memory.screens.resize(ScreenedGeneralTests::maxScreens - 500);
  const StageResult anew = runTriclinicGeneralTest(fresh);
  expectSame(runTriclinicGeneralTest(nearlyFull), anew);
  ASSERT_EQ(memory.tests.size(), 1u);
  EXPECT_EQ(memory.tests[0].count, 500);
  EXPECT_GT(memory.tests[0].stepsCovered, 500);
  expectSame(runTriclinicGeneralTest(nearlyFull), anew);

  // No room for another test: nothing is kept.
  MonoclinicFixture noRoom;
  load(noRoom, p14);
  noRoom.ctx.search.triclinicGeneralTests.tests.resize(ScreenedGeneralTests::maxTests);
  expectSame(runTriclinicGeneralTest(noRoom), anew);
  EXPECT_TRUE(noRoom.ctx.search.triclinicGeneralTests.screens.empty());
}

}  // namespace
}  // namespace kavri
