// The zone table, the bounded triples and the line searches of the triclinic
// dominant zone test.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "zone/triclinic_zone_enumerators.h"
#include "zone/triclinic_zone_table.h"

namespace kavri {
namespace {

TEST(TriclinicZoneTable, RanksByWeightThenMajorThenMinor) {
  TriclinicZoneTable table;
  struct Zone {
    float p, q, r;
  };
  // Weights 4pq - r², in binary fractions so that equal weights are equal.
  const std::vector<Zone> zones = {
      {0.25f, 0.5f, 0.0f},   // 0.5, stored as major 0.5, minor 0.25
      {1.0f, 0.25f, 0.0f},   // 1.0
      {0.5f, 0.25f, 0.0f},   // 0.5 again with the same major and minor: duplicate
      {0.125f, 1.0f, 0.0f},  // 0.5, major 1 goes first among equal weights
      {0.75f, 0.25f, 0.5f},  // 0.75 - 0.25 = 0.5, major 0.75
  };
  std::vector<bool> isNew;
  for (Zone z : zones) isNew.push_back(insertTriclinicZoneCandidate(z.p, z.q, z.r, table));
  EXPECT_EQ(isNew, (std::vector<bool>{true, true, false, true, true}));
  ASSERT_EQ(table.count, 4);
  const std::vector<std::tuple<float, float>> expected = {
      {1.0f, 0.25f}, {1.0f, 0.125f}, {0.75f, 0.25f}, {0.5f, 0.25f}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(std::make_tuple(table.rows[i].major, table.rows[i].minor), expected[i - 1]) << i;
  }
  EXPECT_EQ(table.rows[3].cross, 0.5f);
  EXPECT_EQ(table.rows[3].weight, 0.5f);
  EXPECT_EQ(table.rows[5].cross, 1.0f);  // an empty row
}

TEST(TriclinicZoneTable, SwapsSoThatTheFirstIsTheLarger) {
  TriclinicZoneTable table;
  float p = 0.01f, q = 0.03f;
  insertTriclinicZoneCandidate(p, q, 0.0f, table);
  EXPECT_EQ(p, 0.03f);
  EXPECT_EQ(q, 0.01f);
}

TEST(TriclinicZoneTable, CountStopsAtTwentyFiveAndTheWorstFallsOut) {
  TriclinicZoneTable table;
  for (int i = 1; i <= 30; ++i) {
    float p = 0.001f * static_cast<float>(i), q = 0.001f;
    insertTriclinicZoneCandidate(p, q, 0.0f, table);
  }
  EXPECT_EQ(table.count, 25);
  EXPECT_EQ(table.rows[1].major, 0.001f * 30.0f);
  EXPECT_EQ(table.rows[25].major, 0.001f * 6.0f);
}

// A zone whose weight is negative finds no place among empty rows (weight 0)
// but is still counted, so the table then holds an empty row in use.
TEST(TriclinicZoneTable, CandidateWithoutPlaceIsCounted) {
  TriclinicZoneTable table;
  float p = 0.01f, q = 0.01f;
  EXPECT_TRUE(insertTriclinicZoneCandidate(p, q, 0.05f, table));
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(table.rows[1].major, 0.0f);
  EXPECT_EQ(table.rows[1].cross, 1.0f);
}

using Triple = std::tuple<int, int, int>;

std::vector<Triple> walk(int maxH, int maxK, int maxL, int mode, int maxSum) {
  BoundedTripleWalk w(maxH, maxK, maxL, mode, maxSum);
  std::vector<Triple> all;
  while (w.next()) all.emplace_back(w.h, w.k, w.l);
  return all;
}

TEST(BoundedTripleWalk, LayerAboveTheZone) {
  const std::vector<Triple> small = walk(2, 2, 1, 0, 6);
  ASSERT_EQ(small.size(), 21u);
  const std::vector<Triple> start(small.begin(), small.begin() + 7);
  EXPECT_EQ(start, (std::vector<Triple>{{0, 0, 1}, {1, 0, 1}, {-1, 0, 1}, {2, 0, 1}, {-2, 0, 1},
                                        {0, 1, 1}, {1, 1, 1}}));
  for (const auto& [h, k, l] : small) {
    EXPECT_EQ(l, 1);
    EXPECT_LE(h * h + k * k, 5);
  }
  const std::vector<Triple> full = walk(2, 2, 1, 0, 9);
  EXPECT_EQ(full.size(), 25u);
  EXPECT_EQ(std::set<Triple>(full.begin(), full.end()).size(), 25u);
}

TEST(BoundedTripleWalk, OtherModeStartsAtTheFirstAxisAndCoversBothLayers) {
  const std::vector<Triple> all = walk(3, 3, 1, 1, 9);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), Triple(1, 0, 0));
  // l = 0: one of each Friedel pair with h² + k² <= 9; l = 1: all (h, k) with h² + k² <= 8.
  int layer0 = 0, layer1 = 0;
  for (int h = -3; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k) {
      if (h * h + k * k <= 9 && (k > 0 || (k == 0 && h > 0))) ++layer0;
      if (h * h + k * k <= 8) ++layer1;
    }
  EXPECT_EQ(static_cast<int>(all.size()), layer0 + layer1);
  EXPECT_EQ(std::set<Triple>(all.begin(), all.end()).size(), all.size());
}

TEST(PartialFormLineSearch, EachModeLeavesItsOpenTermOut) {
  QuadraticForm form;
  form.A11 = 0.02f;
  form.A22 = 0.03f;
  form.A33 = 0.04f;
  form.A12 = 0.0f;
  form.A13 = 0.01f;  // only used by mode 2
  form.A23 = 0.005f;  // only used by mode 1
  const float D1 = 0.0002f, D2 = 0.0004f, SSQTL = 0.05f;
  // Q 1-based: (001) 0.04, (101) with A13 0.07, (011) with A23 0.075, foreign 0.0333.
  const float Q[] = {0.0f, 0.04f, 0.07f, 0.075f, 0.0333f};
  EXPECT_EQ(nextLineOutsidePartialForm(Q, form, 1, 2, 2, D1, D2, SSQTL), 0);
  EXPECT_EQ(nextLineOutsidePartialForm(Q, form, 1, 3, 2, D1, D2, SSQTL), 3);
  EXPECT_EQ(nextLineOutsidePartialForm(Q, form, 1, 2, 1, D1, D2, SSQTL), 2);
  EXPECT_EQ(nextLineOutsidePartialForm(Q, form, 3, 3, 1, D1, D2, SSQTL), 0);
  EXPECT_EQ(nextLineOutsidePartialForm(Q, form, 3, 4, 1, D1, D2, SSQTL), 4);
}

}  // namespace
}  // namespace kavri
