// The monoclinic dominant zone test: its candidate table, its plausibility
// check and runs on a zone-dominated pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "search/monoclinic_fixture.h"
#include "zone/monoclinic_zone_candidates.h"
#include "zone/monoclinic_dominant_zone.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;

TEST(ZoneCandidates, StayInOrderWithoutDuplicates) {
  ZoneCandidateTable table;
  bool isNew = false;
  struct Zone {
    float p, q, r;
  };
  // Inserted in this order; the table sorts by cross, then major and minor descending.
  const std::vector<Zone> zones = {{0.01f, 0.02f, 0.003f}, {0.03f, 0.01f, 0.0f},
                                   {0.02f, 0.01f, 0.0f},   {0.03f, 0.02f, 0.0f},
                                   {0.02f, 0.015f, 0.003f}};
  for (Zone z : zones) {
    insertZoneCandidate(z.p, z.q, z.r, table, isNew);
    EXPECT_TRUE(isNew);
  }
  ASSERT_EQ(table.count, 5);
  const std::vector<Zone> expected = {{0.03f, 0.02f, 0.0f},
                                      {0.03f, 0.01f, 0.0f},
                                      {0.02f, 0.01f, 0.0f},
                                      {0.02f, 0.015f, 0.003f},
                                      {0.02f, 0.01f, 0.003f}};
  for (int i = 1; i <= 5; ++i) {
    const ZoneCandidate& row = table.rows[i];
    const Zone& e = expected[static_cast<size_t>(i - 1)];
    EXPECT_EQ(row.major, e.p) << i;
    EXPECT_EQ(row.minor, e.q) << i;
    EXPECT_EQ(row.cross, e.r) << i;
  }
  // The first zone again, in either order of p and q, is not new.
  float p = 0.01f, q = 0.02f;
  insertZoneCandidate(p, q, 0.003f, table, isNew);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(p, 0.02f);
  EXPECT_EQ(q, 0.01f);
  EXPECT_EQ(table.count, 5);
}

TEST(ZoneCandidates, AFullTableLosesItsLastRow) {
  ZoneCandidateTable table;
  bool isNew = false;
  for (int i = 1; i <= zoneCandidateCapacity; ++i) {
    float p = 0.01f * static_cast<float>(i), q = 0.001f;
    insertZoneCandidate(p, q, 0.0f, table, isNew);
  }
  ASSERT_EQ(table.count, zoneCandidateCapacity);
  EXPECT_EQ(table.rows[zoneCandidateCapacity].major, 0.01f);
  float p = 0.005f, q = 0.001f;  // sorts last: dropped
  insertZoneCandidate(p, q, 0.0f, table, isNew);
  EXPECT_EQ(table.rows[zoneCandidateCapacity].major, 0.01f);
  p = 0.5f;  // sorts first: pushes the last row out
  insertZoneCandidate(p, q, 0.0f, table, isNew);
  EXPECT_EQ(table.rows[1].major, 0.5f);
  EXPECT_EQ(table.rows[zoneCandidateCapacity].major, 0.02f);
  EXPECT_EQ(table.count, zoneCandidateCapacity);
}

TEST(ZoneCandidates, PlausibleMonoclinicForms) {
  MonoclinicFixture f;
  f.setLines({0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f});
  f.derive(2000.0f, 120);  // 4·cos²(120°) = 1
  struct Case {
    const char* name;
    float A, B, C, D;
    bool plausible;
  };
  const std::vector<Case> cases = {
      {"ordinary cell", 0.02f, 0.03f, 0.025f, 0.008f, true},
      {"D = 0 is never plausible", 0.02f, 0.03f, 0.025f, 0.0f, false},
      {"negative coefficient", -0.02f, 0.03f, 0.025f, 0.008f, false},
      {"A·C = 0", 0.0f, 0.03f, 0.025f, 0.008f, false},
      {"beta beyond MONO", 0.02f, 0.03f, 0.025f, 0.03f, false},
      {"cell volume above VOL", 0.002f, 0.002f, 0.002f, 0.0001f, false},
      {"edge a above CEM", 0.0009f, 0.3f, 0.3f, 0.0001f, false},
      {"edge b above CEM", 0.3f, 0.0009f, 0.3f, 0.0001f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPlausibleMonoclinic(f.ctx, c.A, c.B, c.C, c.D), c.plausible) << c.name;
  }
}

// A pattern made only of h0l lines: the h0l zone indexes every line from 7
// on, so it gives no cell and is announced as such. The test writes only to
// the console.
TEST(MonoclinicZoneTest, ZoneIndexingEveryLineGivesNoTrial) {
  MonoclinicFixture f;
  const float a = 6.1f, b = 4.3f, c = 7.4f, beta = 104.0f, wave = 1.5405981f;
  const int hl[][2] = {{0, 1}, {1, 0}, {-1, 1}, {1, 1}, {0, 2}, {-1, 2}, {2, 0},
                       {-2, 1}, {1, 2}, {2, 1}, {-2, 2}, {0, 3}};
  std::vector<float> sst;
  for (const auto& p : hl) sst.push_back(testing::monoclinicSst(a, b, c, beta, wave, p[0], 0, p[1]));
  std::sort(sst.begin(), sst.end());
  f.setLines(sst);
  f.derive(2000.0f, 135);
  monoclinicDominantZoneTest(f.ctx);
  f.streams.closeAll();
  const std::string console = f.console.str();
  EXPECT_EQ(console.rfind(" Monoclinic dominant zone test  \n", 0), 0u);
  EXPECT_NE(console.find("\nINDEX RETURNED AS ZERO.\n"), std::string::npos);
  EXPECT_NE(console.find("\n End of monoclinic dominant zone test \n"), std::string::npos);
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(f.longOutput.str(), "");
  EXPECT_EQ(f.condensed.str(), "");
}

// A cell with a short b axis: every line below (010) is an h0l line, so the
// first lines lie in one zone and the zone test completes the cell from the
// first line outside it.
TEST(MonoclinicZoneTest, CompletesAZoneDominatedPatternToItsCell) {
  const float a = 11.0f, b = 3.1f, c = 5.9f, beta = 108.0f, wave = 1.5405981f;
  const std::vector<float> lines = testing::monoclinicLines(a, b, c, beta, wave, 20);
  MonoclinicFixture f;
  f.setLines(lines);
  f.derive(1000.0f, 135);
  f.ctx.params.LIST = 1;
  monoclinicDominantZoneTest(f.ctx);
  f.streams.closeAll();
  EXPECT_GT(f.ctx.state.solutionsZone, 0);
  EXPECT_NE(f.console.str().find("Dominant zone test. K= 19 XYZU="), std::string::npos);

  const float volume = a * b * c * std::sin(beta * 0.0174533f);
  const TrialTable& trials = f.ctx.search.trials;
  ASSERT_GT(trials.trialCount, 0);
  EXPECT_EQ(trials.entries[1].indexedLines, 19);
  EXPECT_NEAR(f.trialVolume(1), volume, 1.0f);

  // Without LIST the trials are counted and stored all the same, silently.
  MonoclinicFixture quiet;
  quiet.setLines(lines);
  quiet.derive(1000.0f, 135);
  monoclinicDominantZoneTest(quiet.ctx);
  quiet.streams.closeAll();
  EXPECT_EQ(quiet.ctx.state.solutionsZone, f.ctx.state.solutionsZone);
  EXPECT_EQ(quiet.console.str().find("Dominant zone test. K="), std::string::npos);
  EXPECT_EQ(quiet.ctx.search.trials.trialCount, trials.trialCount);
}

}  // namespace
}  // namespace kavri
