// The reduced-metric search on a table of cells: the metrics it settles on,
// bit for bit, as the plain search over every matrix gave them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "reduce/reduced_metric_search.h"
#include "report/report_streams.h"

namespace kavri {
namespace {

struct SearchCase {
  CellParameters cell;
  DirectMetric expected;
  int type;
  bool found;
  int spaceDiagonalLines;  // on the long output
};

uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }

TEST(ReducedMetricSearch, SettlesOnTheSameMetricAsThePlainSearch) {
  // Right-angled, general, hexagonal, near-rhombohedral, obtuse, body-centred
  // cubic, a monoclinic cell in a non-reduced setting, and four cells no small
  // basis change reduces (the space diagonal retries run out).
  const SearchCase cases[] = {
      {{5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f},
       {0x1.9p+4f, -0x0p+0f, 0x1.2p+5f, -0x0p+0f, 0x1.88p+5f, -0x0p+0f}, 2, true, 0},
      {{5.1f, 7.3f, 9.2f, 101.0f, 95.0f, 87.0f},
       {0x1.a028f4p+4f, 0x1.9a12b2p+3f, 0x1.aa51ecp+5f, 0x1.05b87p+2f, 0x1.528f5cp+6f,
        0x1.f2cd5cp+0f},
       1, true, 0},
      {{3.9f, 3.9f, 12.0f, 90.0f, 90.0f, 120.0f},
       {0x1.e6b854p+3f, -0x0p+0f, 0x1.e6b854p+3f, -0x0p+0f, 0x1.2p+7f, -0x1.e6b87ep+2f}, 2, true,
       0},
      {{8.0f, 8.1f, 8.2f, 60.0f, 60.5f, 61.0f},
       {0x1p+6f, -0x1.033344p+5f, 0x1.0670a6p+6f, -0x1.c64e8p-1f, 0x1.09b86p+6f, -0x1.f6a678p+4f},
       2, true, 0},
      {{4.2f, 15.6f, 9.9f, 110.0f, 120.0f, 100.0f},
       {0x1.1a3d6ep+4f, -0x1.ae2074p+2f, 0x1.2847ap+6f, -0x1.8e6638p+1f, 0x1.633baep+7f,
        -0x1.93342p+1f},
       2, true, 0},
      {{6.0f, 6.0f, 6.0f, 109.47f, 109.47f, 109.47f},
       {0x1.2p+5f, -0x1.7ffa4ap+3f, 0x1.2p+5f, -0x1.7ffa4ap+3f, 0x1.2p+5f, -0x1.7ffa4ap+3f}, 2,
       true, 0},
      {{4.0f, 9.0f, 5.0f, 90.0f, 135.0f, 90.0f},
       {0x1.96e704p+3f, -0x0p+0f, 0x1p+4f, -0x0p+0f, 0x1.44p+6f, -0x1.db9c1p+0f}, 2, true, 0},
      {{12.3f, 4.4f, 7.7f, 72.0f, 131.0f, 104.0f},
       {0x1.35c29p+4f, -0x1.c6bbp-3f, 0x1.cdb034p+5f, -0x1.4fcac8p+1f, 0x1.593c9ap+6f,
        -0x1.1c7f26p+3f},
       2, true, 0},
      {{5.5f, 11.0f, 30.0f, 150.0f, 40.0f, 95.0f},
       {0x1.e4p+4f, 0x1.541f82p+7f, 0x1.e4p+6f, 0x1.2ebfa8p+7f, 0x1.68f5f4p+9f, 0x1.51784cp+2f},
       1, false, 8},
      {{2.0f, 50.0f, 3.0f, 170.0f, 15.0f, 178.0f},
       {0x1p+2f, 0x1.d5b538p+4f, 0x1.2p+3f, 0x1.5931cp+4f, 0x1.bd113p+6f, 0x1.72ea6p+2f}, 1,
       false, 8},
      {{7.0f, 7.0f, 7.0f, 178.0f, 178.0f, 178.0f},
       {-0x1.06ffd8p+19f, -0x1.522546p+16f, -0x1.37dcep+17f, -0x1.368628p+17f, -0x1.6ea064p+15f,
        -0x1.1e6448p+18f},
       2, false, 8},
      {{10.0f, 2.0f, 60.0f, 89.0f, 175.0f, 5.0f},
       {0x1p+2f, -0x1.d815dep+6f, 0x1.9p+6f, -0x1.8728cp+6f, 0x1.1c255p+10f, -0x1.3ec846p+4f}, 2,
       false, 8},
  };
  for (const SearchCase& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console, longOutput;
    ReportStreams report(keyboard, console);
    report.attachLongOutput(longOutput);
    const ReducedMetricResult result = searchReducedMetric(metricFromCell(c.cell), report);
    const std::string where = "cell " + std::to_string(c.cell.a) + " " + std::to_string(c.cell.b) +
                              " " + std::to_string(c.cell.c) + " " + std::to_string(c.cell.alpha);
    EXPECT_EQ(result.found, c.found) << where;
    EXPECT_EQ(result.type, c.type) << where;
    const float got[6] = {result.metric.A, result.metric.D, result.metric.B,
                          result.metric.E, result.metric.C, result.metric.F};
    const float want[6] = {c.expected.A, c.expected.D, c.expected.B,
                           c.expected.E, c.expected.C, c.expected.F};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitsOf(got[i]), bitsOf(want[i])) << where << " term " << i;
    int lines = 0;
    for (const char ch : longOutput.str()) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, c.spaceDiagonalLines) << where;
  }
}

// Metrics too large for the early pair test, or not numbers at all, take the
// plain path: the huge one is reduced as it stands, the undefined one never,
// and its search still ends after the retries.
TEST(ReducedMetricSearch, HugeOrUndefinedMetricsTakeThePlainPath) {
  struct OddCase {
    DirectMetric metric;
    bool found;
    int spaceDiagonalLines;
  };
  const OddCase cases[] = {
      {{2.0e34f, 1.0e34f, 3.0e34f, -0.5e34f, 4.0e34f, 0.7e34f}, true, 0},
      {{25.0f, 0.0f, 36.0f, 0.0f, std::bit_cast<float>(0x7fc00000u), 0.0f}, false, 8}};
  for (const OddCase& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console, longOutput;
    ReportStreams report(keyboard, console);
    report.attachLongOutput(longOutput);
    EXPECT_EQ(searchReducedMetric(c.metric, report).found, c.found);
    int lines = 0;
    for (const char ch : longOutput.str()) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, c.spaceDiagonalLines);
  }
}

}  // namespace
}  // namespace kavri
