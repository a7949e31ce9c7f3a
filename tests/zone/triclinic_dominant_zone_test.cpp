// The triclinic dominant zone test: its phases and whole patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "search/triclinic_line_table.h"
#include "search/triclinic_fixture.h"
#include "zone/triclinic_zone_phases.h"
#include "zone/triclinic_dominant_zone.h"

namespace kavri {
namespace {

using testing::TriclinicFixture;

// Orthoboric acid, given as d-spacings, converted to sin²θ for Cu Kα1.
std::vector<float> boricAcidLines(float wave) {
  std::ifstream in(std::string(KAVRI_TEST_DATA) + "/patterns/p15.dat");
  std::string line;
  std::getline(in, line);  // title
  std::vector<float> sst;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    float d = 0.0f;
    if (!(fields >> d) || d <= 0.0f) break;
    const float s = wave / (2.0f * d);
    sst.push_back(s * s);
  }
  return sst;
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TriclinicZoneTest, FindsTheCellOfBoricAcid) {
  TriclinicFixture f;
  f.setLines(boricAcidLines(f.ctx.params.WAVE));
  f.derive(2000.0f);
  f.ctx.params.LIST = 1;
  triclinicDominantZoneTest(f.ctx);
  const TrialTable& table = f.ctx.search.trials;
  ASSERT_GE(table.trialCount, 1);
  EXPECT_EQ(table.entries[1].indexedLines, 19);
  EXPECT_NEAR(table.entries[1].values[7], 262.9f, 1.5f);  // true_cells.txt: V = 262.9 A³
  EXPECT_GT(f.ctx.state.solutionsTriclinic, 0);
  EXPECT_EQ(f.ctx.state.adaptiveLimit, 2000.0f);  // no adaptation outside the half-volume modes
  EXPECT_EQ(f.longOutput.str(), " Triclinic dominant zone test \n");
  EXPECT_EQ(f.condensed.str(), " Triclinic dominant zone test \n");
  const std::string console = f.consoleText();
  EXPECT_EQ(console.rfind("Triclinic dominant zone test \n", 0), 0u);
  // Every trial is listed, obtuse angles as such.
  EXPECT_EQ(occurrences(console, "\nK="), f.ctx.state.solutionsTriclinic);
  EXPECT_EQ(occurrences(console, "-"), 0);
}

TEST(TriclinicZoneTest, AdaptiveVolumeLimitMovesEveryTwentyFiveTrials) {
  TriclinicFixture f;
  f.setLines(boricAcidLines(f.ctx.params.WAVE));
  f.derive(2000.0f);
  f.ctx.state.mode90 = 1;
  triclinicDominantZoneTest(f.ctx);
  ASSERT_GE(f.ctx.state.solutionsTriclinic, 25);
  EXPECT_LT(f.ctx.state.adaptiveLimit, 2000.0f);
  const std::string expectedStart = " Triclinic dominant zone test \n New triclinic volume limit=";
  EXPECT_EQ(f.longOutput.str().rfind(expectedStart, 0), 0u);
  EXPECT_EQ(f.condensed.str(), " Triclinic dominant zone test \n");
}

// Lines of the zone 0.03·m² + 0.02·n² and two lines outside it (0.061, 0.093).
TEST(TriclinicZoneCompletion, ZoneWithTooFewLinesOutsideIsAnnouncedOnce) {
  TriclinicFixture f;
  f.setLines({0.02f, 0.03f, 0.05f, 0.061f, 0.08f, 0.093f, 0.11f, 0.12f, 0.14f, 0.18f});
  f.derive(2000.0f);
  TriclinicZoneCandidate zone{0.03f, 0.02f, 0.0f, 0.0024f};
  QuadraticForm form;
  TriclinicZoneScreening screening{triclinicLineTableOf(f.ctx)};
    completeTriclinicZone(f.ctx, screening, zone, form);
  EXPECT_EQ(f.consoleText(), " INDEX RETURNED AS ZERO\n");
  EXPECT_EQ(f.ctx.state.solutionsTriclinic, 0);
  EXPECT_EQ(f.ctx.search.trials.trialCount, 0);
}

TEST(TriclinicZoneCollection, CrossTermWithinD1IsZeroAndALargerOneKeepsItsSign) {
  struct Case {
    const char* what;
    std::vector<float> firstLines;  // Q(0,1), Q(1,0), Q(1,1) of the zone
    float cross;
  };
  // major 0.03 (m²), minor 0.02 (n²)
  const std::vector<Case> cases = {
      {"cross 0.0001", {0.02f, 0.03f, 0.0501f}, 0.0f},
      {"cross -0.006", {0.02f, 0.03f, 0.044f}, -0.006f},
  };
  for (const Case& c : cases) {
    TriclinicFixture f;
    std::vector<float> lines = c.firstLines;
    for (int i = 4; i <= 10; ++i) lines.push_back(0.05f + 0.01f * static_cast<float>(i));
    f.setLines(lines);
    TriclinicZoneTable table;
    collectTriclinicZones(f.ctx, table);
    // The same three lines give other zones too (another cross term with the
    // same diagonal); the one with these indices must be among them.
    bool found = false;
    for (int i = 1; i <= table.count; ++i) {
      const TriclinicZoneCandidate& row = table.rows[i];
      EXPECT_EQ(row.weight, 4.0f * row.major * row.minor - row.cross * row.cross) << c.what;
      if (std::fabs(row.major - 0.03f) > 1e-5f || std::fabs(row.minor - 0.02f) > 1e-5f) continue;
      found = found || (c.cross == 0.0f ? row.cross == 0.0f : std::fabs(row.cross - c.cross) < 1e-5f);
    }
    EXPECT_TRUE(found) << c.what;
    for (int i = 2; i <= table.count; ++i) {
      EXPECT_GE(table.rows[i - 1].weight, table.rows[i].weight) << c.what;
    }
  }
}

}  // namespace
}  // namespace kavri
