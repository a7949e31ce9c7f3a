// The peak search on the committed simulated scans: true positions found, nothing invented, no Kα2 as a peak.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "peaks/peak_search.h"
#include "scan-simulation/scan_simulation.h"
#include "scan-simulation/scan_text.h"

namespace kavri::peaks {
namespace {

using simulation::LineKind;
using simulation::TrueLine;

// The name is both the stem of the data files and the source of the test name; kAlpha2 decides
// whether the search is told of a second wavelength.
struct SimulatedCase {
  const char* name;
  bool kAlpha2;
};

std::string dataPath(const std::string& name, const std::string& extension) {
  return std::string(KAVRI_TEST_DATA) + "/scans-simulated/" + name + extension;
}

// A second wavelength of zero means there is no companion, and the ratio then has nothing to act
// on.
Radiation radiationOf(const SimulatedCase& c) {
  return c.kAlpha2 ? Radiation{1.5405981, 1.5444260, 0.5} : Radiation{1.5405981, 0, 0.5};
}

// The generator's own background, against which a line's strength is judged.
double backgroundSigma(double twoTheta) {
  // Uses default settings, so the strengths hold only for scans simulated with the default
  // background.
  return std::sqrt(simulation::simulatedBackground(simulation::ScanSettings{}, twoTheta));
}

// Distance from a true line to the nearest other true line, Kα2 companions included.
double clearance(const std::vector<TrueLine>& truth, std::size_t i, const Radiation& radiation) {
  // Starts at infinity, so a line with no neighbour counts as fully clear.
  double nearest = INFINITY;
  for (std::size_t k = 0; k < truth.size(); ++k) {
    // Skipping the line itself also skips its own Kα2 companion, which is no foreign neighbour.
    // The measure is one-sided: with lines at 50.00 and 50.13, the companion of the first lands on
    // the second and leaves it almost no clearance, while the first keeps 0.13.
    if (k == i) continue;
    nearest = std::min(nearest, std::fabs(truth[k].twoTheta - truth[i].twoTheta));
    const double second = simulation::kAlpha2TwoTheta(radiation, truth[k].twoTheta);
    if (second > 0) nearest = std::min(nearest, std::fabs(second - truth[i].twoTheta));
  }
  return nearest;
}

// Returns null when the search found nothing. The pointer refers into the result, so it must not
// outlive it.
const FoundPeak* nearestPeak(const PeakSearchResult& result, double twoTheta) {
  const FoundPeak* nearest = nullptr;
  for (const auto& peak : result.peaks)
    if (!nearest || std::fabs(peak.twoTheta - twoTheta) < std::fabs(nearest->twoTheta - twoTheta)) nearest = &peak;
  return nearest;
}

bool withinTolerance(const FoundPeak& peak, double truth) {
  // The fixed 0.005° applies up to an uncertainty of 0.0025°; a peak with 0.004° is allowed
  // 0.008°.
  return std::fabs(peak.twoTheta - truth) <= std::max(0.005, 2 * peak.twoThetaEsd);
}

class SimulatedScan : public ::testing::TestWithParam<SimulatedCase> {
 protected:
  // Runs anew before each test, so every test has its own search result. The radiation has to be
  // set before the search uses it.
  void SetUp() override {
    scan = simulation::readTextScan(dataPath(GetParam().name, ".xye"));
    truth = simulation::readTruth(dataPath(GetParam().name, ".truth.csv"));
    radiation = radiationOf(GetParam());
    result = findPeaks(scan, radiation);
  }
  Scan scan;
  std::vector<TrueLine> truth;
  Radiation radiation;
  PeakSearchResult result;
};

TEST_P(SimulatedScan, EveryResolvedLineIsFoundAtItsPosition) {
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const auto& line = truth[i];
    // On a background of 100 counts sigma is 10, so a line counts as strong from a height of 100.
    const bool strong = line.height >= 10 * backgroundSigma(line.twoTheta);
    if (!strong || clearance(truth, i, radiation) < 1.5 * line.fwhm) continue;
    const FoundPeak* peak = nearestPeak(result, line.twoTheta);
    ASSERT_NE(peak, nullptr);
    EXPECT_TRUE(withinTolerance(*peak, line.twoTheta))
        << "true line at " << line.twoTheta << ", nearest peak " << peak->twoTheta << " ± " << peak->twoThetaEsd;
    // Only these two flags are ruled out for a strong, clear line; other flags would not fail the
    // test.
    EXPECT_NE(peak->flag, PeakFlag::PoorFit) << line.twoTheta;
    EXPECT_NE(peak->flag, PeakFlag::Unresolved) << line.twoTheta;
  }
}

TEST_P(SimulatedScan, OverlappingLinesAreResolvedOrFlagged) {
  int pairs = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const auto& line = truth[i];
    // The complement of the selection in the test above: every strong line falls into exactly one
    // of the two, divided at a clearance of 1.5 widths, or 0.12° for a width of 0.08°.
    if (clearance(truth, i, radiation) >= 1.5 * line.fwhm || line.height < 10 * backgroundSigma(line.twoTheta))
      continue;
    // Counts lines, so two strong lines that overlap can add two.
    ++pairs;
    const FoundPeak* peak = nearestPeak(result, line.twoTheta);
    ASSERT_NE(peak, nullptr);
    const bool flagged = peak->flag == PeakFlag::Unresolved || peak->flag == PeakFlag::PoorFit;
    // A position outside the tolerance is accepted as long as the peak admits it with one of the
    // two flags.
    EXPECT_TRUE(withinTolerance(*peak, line.twoTheta) || flagged)
        << "line at " << line.twoTheta << " in an overlap: nearest peak " << peak->twoTheta << " unflagged";
  }
  EXPECT_GT(pairs, 0) << "each simulated scan holds overlapping lines";
}

TEST_P(SimulatedScan, NoPeakIsInventedAndNoKAlpha2IsReported) {
  for (const auto& peak : result.peaks) {
    // Both stay infinite if there is nothing to measure; without a second wavelength the companion
    // check below is therefore never entered.
    double nearestTrue = INFINITY, nearestSecond = INFINITY;
    for (const auto& line : truth) {
      nearestTrue = std::min(nearestTrue, std::fabs(line.twoTheta - peak.twoTheta));
      const double second = simulation::kAlpha2TwoTheta(radiation, line.twoTheta);
      if (second > 0) nearestSecond = std::min(nearestSecond, std::fabs(second - peak.twoTheta));
    }
    EXPECT_LT(nearestTrue, peak.fwhm) << "a peak at " << peak.twoTheta << " has no true line near it";
    // A peak may sit on a companion's position only if a true line is there too. With a width of
    // 0.1°, a peak 0.02° from a companion needs a true line within 0.03°.
    if (nearestSecond < 0.3 * peak.fwhm) {
      EXPECT_LT(nearestTrue, 0.3 * peak.fwhm) << "the Kα2 companion at " << peak.twoTheta << " taken as a peak";
    }
  }
}

TEST_P(SimulatedScan, CurvesFollowTheScan) {
  // The sizes are asserted first because the loop below indexes the fitted curve by scan point.
  ASSERT_EQ(result.curves.background.size(), scan.counts.size());
  ASSERT_EQ(result.curves.fitted.size(), scan.counts.size());
  // Over the whole scan the fitted profile explains the counts to within their noise.
  double chiSquare = 0;
  for (std::size_t i = 0; i < scan.counts.size(); ++i) {
    const double r = (scan.counts[i] - result.curves.fitted[i]) / scan.sigma[i];
    chiSquare += r * r;
  }
  // Residuals that are pure noise of size sigma have a mean square near 1; the limit leaves 30 %
  // for imperfect profiles.
  EXPECT_LT(chiSquare / scan.counts.size(), 1.3);
}

TEST_P(SimulatedScan, ColumnsWithoutSigmaGiveTheSamePeaks) {
  const Scan plain = simulation::readTextScan(dataPath(GetParam().name, ".xy"));
  // Makes sure the file really lacks the third column, or both searches would run on given sigmas.
  ASSERT_TRUE(plain.sigma.empty());
  const auto fromXy = findPeaks(plain, radiation);
  // Equal numbers are asserted because the peaks are then compared index by index.
  ASSERT_EQ(fromXy.peaks.size(), result.peaks.size());
  for (std::size_t i = 0; i < result.peaks.size(); ++i)
    EXPECT_NEAR(fromXy.peaks[i].twoTheta, result.peaks[i].twoTheta, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Scans, SimulatedScan,
                         ::testing::Values(SimulatedCase{"p02", true}, SimulatedCase{"p04", true},
                                           SimulatedCase{"p07", true}, SimulatedCase{"p09", true},
                                           SimulatedCase{"p12", true}, SimulatedCase{"p04-no-ka2", false}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so p04-no-ka2 becomes p04_no_ka2; the file name keeps its
                           // hyphens.
                           std::string name = info.param.name;
                           for (auto& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kavri::peaks
