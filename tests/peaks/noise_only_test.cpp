// Scans without peaks give none (flat noise, curved background); scaled data and few lines are still found.
#include <gtest/gtest.h>

#include <cmath>

#include "peaks/peak_search.h"
#include "peaks/profile.h"
#include "scan-simulation/scan_simulation.h"

namespace kavri::peaks {
namespace {

using simulation::ScanSettings;
using simulation::TrueLine;

// The grid runs from 5° to 104.99° in 9999 steps. The end is worked out from the start and the
// step, so a test that changes either must set the end again.
ScanSettings longScan(std::uint64_t seed) {
  ScanSettings settings;
  settings.from = 5;
  settings.step = 0.01;
  settings.to = 5 + 9999 * 0.01;
  settings.seed = seed;
  return settings;
}

// A flat case keeps only the constant level, in counts; otherwise the generator's curved terms are
// added to it.
struct NoiseCase {
  const char* name;
  std::uint64_t seed;
  bool flat;
  double level;
};

class NoiseOnly : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseOnly, GivesNoPeak) {
  ScanSettings settings = longScan(GetParam().seed);
  settings.backgroundLevel = GetParam().level;
  // All three angle-dependent terms have to go to zero, or the background would still be curved.
  if (GetParam().flat) settings.lowAngleRise = settings.humpHeight = settings.highAngleRise = 0;
  const auto simulated = simulation::simulateScan({}, settings);
  const auto result = findPeaks(simulated.scan, Radiation{1.5405981, 1.5444260, 0.5});
  // Looping over the peaks, rather than comparing their number with zero, puts the position of
  // each unwanted peak in the failure message.
  for (const auto& peak : result.peaks) ADD_FAILURE() << "invented a peak at " << peak.twoTheta;
  // Stops the test here on an empty list, since front() on an empty vector is undefined.
  ASSERT_FALSE(result.notes.empty());
  EXPECT_EQ(result.notes.front(), "no peak stands out of the noise");
  // The background follows the true one to within a fraction of the noise.
  double bias = 0;
  // Each difference is divided by √background, the Poisson noise of that point. The signs are
  // kept, so local wiggles cancel and a steady offset remains: at level 200 the noise is 14.1, and
  // the limit of 0.3 allows a mean offset of about 4 counts.
  for (std::size_t i = 0; i < simulated.background.size(); ++i)
    bias += (result.curves.background[i] - simulated.background[i]) / std::sqrt(simulated.background[i]);
  EXPECT_LT(std::fabs(bias / simulated.background.size()), 0.3);
}

// Levels from 10 to 5000 vary the relative noise from about 32 % down to 1.4 %, so a threshold
// that suits only one count range shows up.
INSTANTIATE_TEST_SUITE_P(Scans, NoiseOnly,
                         ::testing::Values(NoiseCase{"Flat200", 11, true, 200}, NoiseCase{"Flat20", 12, true, 20},
                                           NoiseCase{"Flat5000", 13, true, 5000}, NoiseCase{"Curved", 14, false, 120},
                                           NoiseCase{"CurvedLow", 15, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledData, NoiseEstimatedAndPeakFound) {
  ScanSettings settings = longScan(21);
  const std::vector<TrueLine> lines{{40.0, 60.0}, {70.0, 30.0}};
  auto simulated = simulation::simulateScan(lines, settings);
  Scan scaled = simulated.scan;
  // Scaling breaks the rule that the variance equals the count: 200 counts become 2.6 with a true
  // noise of 0.18, while √2.6 would give 1.6, almost nine times too much.
  for (auto& count : scaled.counts) count *= 0.013;  // counts per second, say
  // Any sigmas from the simulation belong to the unscaled counts. Without them and with the
  // Poisson flag off, the search has to work out the noise from the data.
  scaled.sigma.clear();
  scaled.countsArePoissonian = false;
  const auto result = findPeaks(scaled, Radiation{1.5405981, 1.5444260, 0.5});
  ASSERT_EQ(result.peaks.size(), 2u);
  EXPECT_NEAR(result.peaks[0].twoTheta, 40.0, 0.005);
  EXPECT_NEAR(result.peaks[1].twoTheta, 70.0, 0.005);
  // Areas scale with the data; the fitted area is within 5 % of the scaled truth.
  EXPECT_NEAR(result.peaks[0].area, 60.0 * 0.013, 0.05 * 60.0 * 0.013);
  // Searches all the notes, so the test does not depend on where in the list this one stands.
  bool noted = false;
  for (const auto& note : result.notes) noted = noted || note.find("noise was estimated") != std::string::npos;
  EXPECT_TRUE(noted);
}

TEST(KAlpha2, SeparatedDoubletAtHighAngleIsOnePeak) {
  ScanSettings settings = longScan(31);
  // Start and end move together to cover 60° to 159.99°; the range of longScan ends below both
  // lines. At these angles the doublet is split by about 0.5° at 120° and 0.8° at 140°, far more
  // than a line's width.
  settings.from = 60;
  settings.to = 60 + 9999 * settings.step;
  const std::vector<TrueLine> lines{{120.0, 80.0}, {140.0, 80.0}};
  const auto simulated = simulation::simulateScan(lines, settings);
  const auto result = findPeaks(simulated.scan, Radiation{1.5405981, 1.5444260, 0.5});
  ASSERT_EQ(result.peaks.size(), 2u);
  EXPECT_NEAR(result.peaks[0].twoTheta, 120.0, 0.005);
  EXPECT_NEAR(result.peaks[1].twoTheta, 140.0, 0.005);
  // Told there is no Kα2, the search reports the companions as peaks of their own.
  const auto blind = findPeaks(simulated.scan, Radiation{1.5405981, 0, 0.5});
  // Two true lines with one visible companion each make four peaks once the second wavelength is
  // given as zero.
  EXPECT_EQ(blind.peaks.size(), 4u);
}

}  // namespace
}  // namespace kavri::peaks

namespace kavri::peaks {
namespace {

// The count function is a plain function pointer, so the lambdas in the table below must not
// capture anything.
struct OddScanCase {
  const char* name;
  double (*count)(int i);
  std::size_t peaks;
};

class OddScan : public ::testing::TestWithParam<OddScanCase> {};

// Degenerate scans end normally with their few peaks, whatever the data.
TEST_P(OddScan, EndsWithItsPeaks) {
  // Sigma stays empty, so the noise has to come from the counts themselves, even where they are
  // all zero.
  Scan scan;
  for (int i = 0; i < 3000; ++i) {
    scan.twoTheta.push_back(10 + 0.02 * i);
    scan.counts.push_back(GetParam().count(i));
  }
  const auto result = findPeaks(scan, Radiation{1.5405981, 1.5444260, 0.5});
  EXPECT_EQ(result.peaks.size(), GetParam().peaks);
  // The fitted curve has one value per scan point even when there is no peak to draw.
  EXPECT_EQ(result.curves.fitted.size(), scan.counts.size());
  for (double value : result.curves.fitted) EXPECT_TRUE(std::isfinite(value));
}

// The spike and the step both sit at index 1500, which is 2θ 40°. The spike fills a single 0.02°
// point, narrower than a diffraction line. In HugeCounts neighbours differ by 1e6, which is √1e12,
// one Poisson sigma.
INSTANTIATE_TEST_SUITE_P(Scans, OddScan,
                         ::testing::Values(OddScanCase{"AllZero", [](int) { return 0.0; }, 0},
                                           OddScanCase{"Constant", [](int) { return 500.0; }, 0},
                                           OddScanCase{"OnePointSpike", [](int i) { return i == 1500 ? 1e6 : 100.0; },
                                                       0},
                                           OddScanCase{"Staircase", [](int i) { return i < 1500 ? 100.0 : 5000.0; }, 0},
                                           OddScanCase{"HugeCounts", [](int i) { return 1e12 + (i % 2) * 1e6; }, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeakSearchOptions, AMaximumOfNoPeaksStillKeepsTheStrongest) {
  simulation::ScanSettings settings;
  settings.seed = 41;
  const auto simulated = simulation::simulateScan({{30.0, 50.0}, {50.0, 20.0}}, settings);
  PeakSearchOptions options;
  // A limit of zero acts as one: of the areas 50 and 20, the line at 30° survives.
  options.maximumPeaks = 0;
  const auto result = findPeaks(simulated.scan, Radiation{1.5405981, 1.5444260, 0.5}, options);
  ASSERT_EQ(result.peaks.size(), 1u);
  EXPECT_NEAR(result.peaks[0].twoTheta, 30.0, 0.005);
}

}  // namespace
}  // namespace kavri::peaks

namespace kavri::peaks {
namespace {

// A line 3 or 4 σ of the background high is at the edge of detection: when it is reported
// with a height below 5 σ of the (true) background, it is flagged.
TEST(WeakLine, BelowTheSignificanceIsNeverReportedUnflagged) {
  // Counts the sightings of the weak line over all twelve scans, two heights with six seeds each.
  int reported = 0;
  for (double heightInSigma : {3.0, 4.0}) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      simulation::ScanSettings settings;
      settings.seed = seed;
      settings.step = 0.01;
      settings.from = 20;
      settings.to = 100;
      // Width and shape are taken at 60° from the same settings as the scan, so the area computed
      // from them gives the intended height.
      const double fwhm = simulation::simulatedFwhm(settings, 60), eta = simulation::simulatedEta(settings, 60);
      const double sigma = std::sqrt(simulation::simulatedBackground(settings, 60));
      // Height is area times heightPerArea, so dividing turns the wanted height into an area. With
      // sigma 10 and a factor of 3 the line is to be 30 counts high.
      const double area = heightInSigma * sigma / heightPerArea(fwhm, eta);
      const auto simulated = simulation::simulateScan({{30.0, 200.0}, {60.0, area}}, settings);
      const auto result = findPeaks(simulated.scan, Radiation{1.5405981, 1.5444260, 0.5});
      for (const auto& peak : result.peaks) {
        // Leaves out the strong line at 30° and anything else that is not the weak line.
        if (std::fabs(peak.twoTheta - 60) > 0.05) continue;
        ++reported;
        // Noise can lift the fitted height above 5 sigma, and such a peak may go unflagged. Below
        // that, any flag other than None will do.
        if (peak.height < 5 * sigma) {
          EXPECT_NE(peak.flag, PeakFlag::None) << heightInSigma << " σ, seed " << seed;
        }
      }
    }
  }
  // Without a single sighting the flag check would never have run, and the test would pass without
  // showing anything.
  EXPECT_GT(reported, 0);
}

}  // namespace
}  // namespace kavri::peaks
