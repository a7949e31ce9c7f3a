// The triclinic line table against reading the lines one by one: at every
// end of a line's run of flagging values, one float either side, and at
// random values, including below the lowest end and in buckets holding ends.
#include "search/triclinic_line_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kavri {
namespace {

unsigned tableLines(const TriclinicLineTable& t, float Qc) {
  if (!(Qc >= t.lowest)) return 0;  // below every end: nothing flagged
  return triclinicLinesOf(t, Qc, triclinicBucket(t, Qc));
}

TEST(TriclinicLineTable, EveryValueFlagsTheLinesTheScanFlags) {
  std::mt19937 random(4242u);
  auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  int checked = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int N = 1 + static_cast<int>(random() % 20);
    std::vector<float> sst(1, 0.0f);
    for (int i = 1; i <= N; ++i) sst.push_back(uniform(0.005f, 0.33f));
    std::sort(sst.begin() + 1, sst.end());
    if (trial % 6 == 0 && N > 2) sst[3] = sst[2];  // equal lines
    const float D1 = trial % 17 == 0 ? -0.0001f : uniform(0.0f, 0.0004f);
    const float D2 = trial % 9 == 0 ? uniform(0.01f, 0.1f) : uniform(0.0f, 0.0008f);
    const float SSQTL = uniform(0.0f, 0.3f);
    const float bound = sst[static_cast<size_t>(N)] + D1 + D2;
    TriclinicLineTable table;
    prepareTriclinicLineTable(sst.data(), N, D1, D2, SSQTL, bound, table);
    if (!table.usable) continue;
    // Values to try: the ends of the segments and their neighbours, SSQTL, random ones.
    std::vector<float> values;
    for (int s = 1; s < table.segmentCount; ++s) {
      const float end = table.segmentStart[s];
      values.push_back(end);
      values.push_back(std::nextafter(end, -1.0f));
      values.push_back(std::nextafter(end, 2.0f));
    }
    for (int i = 0; i < 400; ++i) values.push_back(uniform(-0.01f, bound));
    values.push_back(bound);
    for (const float Qc : values) {
      if (Qc > bound) continue;
      ASSERT_EQ(tableLines(table, Qc), triclinicLinesByScan(table, Qc))
          << "trial " << trial << " Qc " << Qc;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50000);
}

TEST(TriclinicLineTable, LinesOutOfOrderOrTooManyLeaveTheTableUnused) {
  const float unordered[] = {0.0f, 0.02f, 0.01f, 0.03f};
  TriclinicLineTable table;
  prepareTriclinicLineTable(unordered, 3, 0.0002f, 0.0004f, 0.05f, 0.0306f, table);
  EXPECT_FALSE(table.usable);
  std::vector<float> many(41, 0.0f);
  for (int i = 1; i <= 40; ++i) many[static_cast<size_t>(i)] = 0.005f * static_cast<float>(i);
  prepareTriclinicLineTable(many.data(), 40, 0.0002f, 0.0004f, 0.05f, 0.2006f, table);
  EXPECT_FALSE(table.usable);
}

}  // namespace
}  // namespace kavri
