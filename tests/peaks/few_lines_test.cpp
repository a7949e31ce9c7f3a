// Scans with only a few lines: every line found, however little else the scan holds to learn widths from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "peaks/peak_search.h"
#include "scan-simulation/scan_simulation.h"

namespace kavri::peaks {
namespace {

struct FewLinesCase {
  const char* name;
  std::vector<simulation::TrueLine> lines;
  double step;
};

class FewLines : public ::testing::TestWithParam<FewLinesCase> {};

TEST_P(FewLines, AreAllFound) {
  simulation::ScanSettings settings;
  settings.step = GetParam().step;
  settings.seed = 5;
  const auto simulated = simulation::simulateScan(GetParam().lines, settings);
  const auto result = findPeaks(simulated.scan, Radiation{1.5405981, 1.5444260, 0.5});
  ASSERT_EQ(result.peaks.size(), simulated.lines.size());
  for (std::size_t k = 0; k < simulated.lines.size(); ++k) {
    EXPECT_NEAR(result.peaks[k].twoTheta, simulated.lines[k].twoTheta, 0.005);
    EXPECT_NEAR(result.peaks[k].fwhm, simulated.lines[k].fwhm, 0.15 * simulated.lines[k].fwhm);
    EXPECT_EQ(result.peaks[k].flag, PeakFlag::None);
  }
}

// Areas in counts·degrees; at 2θ 30° the generator's line of area 10 is about 130 counts high.
INSTANTIATE_TEST_SUITE_P(Scans, FewLines,
                         ::testing::Values(FewLinesCase{"OneLine", {{45.0, 40.0}}, 0.02},
                                           FewLinesCase{"TwoLines", {{30.0, 50.0}, {50.0, 20.0}}, 0.02},
                                           FewLinesCase{"TwoLinesFineStep", {{30.0, 50.0}, {50.0, 20.0}}, 0.005},
                                           FewLinesCase{
                                               "ThreeLinesUnequal", {{25.0, 200.0}, {40.0, 12.0}, {75.0, 30.0}}, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavri::peaks
