// The orthorhombic stage: headers, OS1 = 0, the SELECT range, the dominant
// zone part and the density switch of its two parts.
#include "search/orthorhombic_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/run_ended.h"
#include "search/monoclinic_fixture.h"
#include "support/test_lines.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;
using testing_support::lowestDistinctLines;

// The lowest lines of X·h² + Y·k² + Z·l², lines closer than 0.0003 merged.
std::vector<float> orthorhombicLines(float X, float Y, float Z, size_t count) {
  std::vector<float> all;
  for (int h = 0; h <= 8; ++h) {
    for (int k = 0; k <= 8; ++k) {
      for (int l = 0; l <= 8; ++l) {
        if (h + k + l == 0) continue;
        all.push_back(X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
                      Z * static_cast<float>(l * l));
      }
    }
  }
  return lowestDistinctLines(all, count);
}

// λ²/(4a²) for Cu Kα1.
float coefficient(float edge) { return 1.5405981f * 1.5405981f / (4.0f * edge * edge); }

// a = 6, b = 7, c = 3.2 Å: lines 1 to 4 are (010), (100), (110), (020) and
// line 5 is (001), so the dominant zone part can find the cell.
std::vector<float> zoneDominatedLines() {
  return orthorhombicLines(coefficient(6.0f), coefficient(7.0f), coefficient(3.2f), 19);
}

struct StageRun : MonoclinicFixture {
  explicit StageRun(const std::vector<float>& lines) {
    setLines(lines);
    derive(500.0f, 0);
    ctx.params.SELECT = 0;
    ctx.params.LIST = 1;
    ctx.state.crystalSystem = orthorhombic;
  }

  bool hasCell(float a, float b, float c) const {
    float expected[3] = {coefficient(a), coefficient(b), coefficient(c)};
    std::sort(expected, expected + 3, [](float x, float y) { return x > y; });
    const TrialTable& table = ctx.search.trials;
    for (int i = 1; i <= table.trialCount; ++i) {
      const float* v = table.entries[i].values;
      if (std::fabs(v[1] - expected[0]) < 0.00002f && std::fabs(v[2] - expected[1]) < 0.00002f &&
          std::fabs(v[3] - expected[2]) < 0.00002f) {
        return true;
      }
    }
    return false;
  }
};

// Progress lines before and after the end of the dominant zone part.
struct ProgressCounts {
  int zone = 0;
  int general = 0;
};

ProgressCounts progressLines(const std::string& console) {
  ProgressCounts counts;
  const size_t zoneEnd = console.find("End of orthorhombic dominant zone test");
  size_t at = 0;
  while ((at = console.find("Orthorhombic test.K=", at)) != std::string::npos) {
    ++(at < zoneEnd ? counts.zone : counts.general);
    ++at;
  }
  return counts;
}

TEST(OrthorhombicStage, FindsTheCellAndWritesItsHeaders) {
  StageRun run(zoneDominatedLines());
  run.ctx.params.LIST = 0;
  runOrthorhombicStage(run.ctx);
  EXPECT_TRUE(run.hasCell(6.0f, 7.0f, 3.2f));
  EXPECT_EQ(run.ctx.search.trials.entries[1].indexedLines, 19);
  EXPECT_EQ(run.ctx.search.baseSetPosition, 0);
  const std::string block =
      " ** ORTHORHOMBIC test ************** Max. volume=  500.\n"
      " Selected base lines (1,2,3) (1,2,4) (1,2,5) (1,3,4) (2,3,4) (1,2,6) \n"
      " Base line one.(HKL)-Max=    2    2    2 Max H+K+L=    3\n"
      " Base line two.(HKL)-Max=    2    2    2 Max H+K+L=    4\n"
      " Base line three.(HKL)-Max=    2    2    2 Max H+K+L=    4\n";
  EXPECT_EQ(run.longOutput.str(), block);
  EXPECT_EQ(run.condensed.str(), block);
  EXPECT_EQ(run.consoleText(),
            "** ORTHORHOMBIC test ************** Max. volume=  500.\n"
            "Orthorhombic dominant zone test\n"
            "End of orthorhombic dominant zone test\n");
}

TEST(OrthorhombicStage, OsOneZeroWritesOnlyTheHeaders) {
  StageRun run(zoneDominatedLines());
  run.ctx.params.OS1 = 0;
  run.ctx.search.trials.trialCount = 3;  // left over from an earlier stage
  runOrthorhombicStage(run.ctx);
  EXPECT_EQ(run.ctx.search.trials.trialCount, 0);
  EXPECT_EQ(run.ctx.search.trialsFound, 0);
  EXPECT_EQ(run.consoleText(), "** ORTHORHOMBIC test ************** Max. volume=  500.\n");
  EXPECT_NE(run.longOutput.str().find(" Base line three.(HKL)-Max="), std::string::npos);
}

TEST(OrthorhombicStage, SelectedLineHeadsTheBaseSets) {
  StageRun run(zoneDominatedLines());
  run.ctx.params.SELECT = 7;
  runOrthorhombicStage(run.ctx);
  EXPECT_NE(run.longOutput.str().find(" Selected base lines ( 7,1,2) ( 7,1,3) ( 7,2,3)\n"),
            std::string::npos);
  EXPECT_EQ(run.ctx.search.baseLines[1], 7);
  EXPECT_EQ(run.ctx.search.baseSetPosition, 0);
}

// 25 observed lines, of which the first 19 are test lines: a base line may
// lie beyond the test lines, but not beyond the observed ones.
TEST(OrthorhombicStage, SelectBeyondTheObservedLinesEndsTheRunWithAMessage) {
  struct Case {
    int SELECT, OS1;
  };
  for (const Case c : {Case{26, 2}, Case{-3, 2}, Case{500, 0}}) {
    StageRun run(orthorhombicLines(coefficient(6.0f), coefficient(7.0f), coefficient(3.2f), 25));
    run.ctx.params.SELECT = c.SELECT;
    run.ctx.params.OS1 = c.OS1;
    try {
      runOrthorhombicStage(run.ctx);
      ADD_FAILURE() << "SELECT=" << c.SELECT << " OS1=" << c.OS1 << " was accepted";
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended.reason, RunEnded::Reason::error);
    }
    const std::string console = run.consoleText();
    EXPECT_NE(console.find("is not the number of an observed line (1 to 25). Run stopped."),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("dominant zone"), std::string::npos);
  }
}

TEST(OrthorhombicStage, SelectMayNameAnObservedLineBeyondTheTestLines) {
  StageRun run(orthorhombicLines(coefficient(6.0f), coefficient(7.0f), coefficient(3.2f), 25));
  ASSERT_EQ(run.ctx.params.USE, 19);
  run.ctx.params.SELECT = 22;
  runOrthorhombicStage(run.ctx);
  EXPECT_EQ(run.ctx.search.baseLines[1], 22);
  EXPECT_EQ(run.ctx.search.baseValues[1], run.ctx.pattern.sst[22]);
  EXPECT_EQ(run.ctx.search.baseSetPosition, 0);
}

// With line 3 = (001) outside the zone of lines 1 and 2, the zone part must
// not take line 3 for Z; the general test still finds the cell.
TEST(OrthorhombicStage, ZoneNeedsLinesThreeAndFourInside) {
  StageRun run(orthorhombicLines(coefficient(6.0f), coefficient(7.0f), coefficient(5.0f), 19));
  runOrthorhombicStage(run.ctx);
  const ProgressCounts counts = progressLines(run.consoleText());
  EXPECT_EQ(counts.zone, 0);
  EXPECT_GT(counts.general, 0);
  EXPECT_TRUE(run.hasCell(6.0f, 7.0f, 5.0f));
}

// No density window contains any determinant, so a part with the window on finds nothing.
TEST(OrthorhombicStage, DensitySwitchesOnLaterInTheZonePart) {
  struct Case {
    float DENS;
    bool zoneFinds, generalFinds;
  };
  const Case cases[] = {{0.0f, true, true},
                        {0.00001f, true, true},
                        {0.0001f, true, false},
                        {0.0002f, false, false}};
  for (const Case& c : cases) {
    StageRun run(zoneDominatedLines());
    run.ctx.params.DENS = c.DENS;
    run.ctx.params.densityZCount = 0;
    runOrthorhombicStage(run.ctx);
    const ProgressCounts counts = progressLines(run.consoleText());
    EXPECT_EQ(counts.zone > 0, c.zoneFinds) << "DENS=" << c.DENS;
    EXPECT_EQ(counts.general > 0, c.generalFinds) << "DENS=" << c.DENS;
  }
}

}  // namespace
}  // namespace kavri
