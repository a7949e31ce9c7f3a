// Scans the search cannot take end with a ScanError that names the point and the reason.
#include "peaks/scan_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "peaks/peak_search.h"

namespace kavri::peaks {
namespace {

// A valid scan from 10° in steps of 0.02°, with counts 100, 101 and so on and no sigma. The
// messages expected below quote its angles and sizes, so changing the start, the step or the
// default of 50 points breaks them.
Scan rampScan(int points = 50) {
  Scan scan;
  for (int i = 0; i < points; ++i) {
    scan.twoTheta.push_back(10 + 0.02 * i);
    scan.counts.push_back(100 + i);
  }
  return scan;
}

// spoil damages the valid scan or the radiation in place; message is a part of the expected error
// text, not the whole of it.
struct BadScanCase {
  const char* name;
  std::function<void(Scan&, Radiation&)> spoil;
  const char* message;
};

class BadScan : public ::testing::TestWithParam<BadScanCase> {};

TEST_P(BadScan, IsRefusedWithItsReason) {
  Scan scan = rampScan();
  Radiation radiation{1.5405981, 1.5444260, 0.5};
  GetParam().spoil(scan, radiation);
  try {
    findPeaks(scan, radiation);
    // Reached only if findPeaks did not throw. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "no error for " << GetParam().name;
  } catch (const ScanError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

// Messages count points from 1, so counts[7] is point 8 at 10 + 7 · 0.02 = 10.14°. The angles 181
// at the end and −1 at the start keep the axis increasing, so only the range check can refuse
// them.
INSTANTIATE_TEST_SUITE_P(
    Scans, BadScan,
    ::testing::Values(
        BadScanCase{"TooFewPoints", [](Scan& s, Radiation&) { s = rampScan(minimumScanPoints - 1); },
                    "has 19 points; a peak search needs at least 20"},
        BadScanCase{"Empty", [](Scan& s, Radiation&) { s = Scan{}; }, "has 0 points"},
        BadScanCase{"SizesDiffer", [](Scan& s, Radiation&) { s.counts.pop_back(); }, "50 angles but 49 counts"},
        BadScanCase{"SigmaSizeDiffers", [](Scan& s, Radiation&) { s.sigma.assign(3, 1.0); }, "3 e.s.d. values"},
        BadScanCase{"AxisGoesBack", [](Scan& s, Radiation&) { s.twoTheta[30] = s.twoTheta[28]; },
                    "point 31 (2θ 10.5600): the 2θ axis is not increasing"},
        BadScanCase{"AxisRepeats", [](Scan& s, Radiation&) { s.twoTheta[5] = s.twoTheta[4]; },
                    "point 6 (2θ 10.0800): the 2θ axis is not increasing"},
        BadScanCase{"NegativeCounts", [](Scan& s, Radiation&) { s.counts[7] = -3; },
                    "point 8 (2θ 10.1400): negative counts"},
        BadScanCase{"CountNotANumber", [](Scan& s, Radiation&) { s.counts[9] = NAN; },
                    "point 10 (2θ 10.1800): the count is not a number"},
        BadScanCase{"CountInfinite", [](Scan& s, Radiation&) { s.counts[9] = INFINITY; }, "the count is not a number"},
        BadScanCase{"AngleNotANumber", [](Scan& s, Radiation&) { s.twoTheta[0] = NAN; },
                    "point 1: the 2θ value is not a number"},
        BadScanCase{"AngleBeyond180", [](Scan& s, Radiation&) { s.twoTheta.back() = 181; },
                    "2θ is outside 0 to 180 degrees"},
        BadScanCase{"AngleNegative", [](Scan& s, Radiation&) { s.twoTheta.front() = -1; },
                    "2θ is outside 0 to 180 degrees"},
        BadScanCase{"SigmaZero",
                    [](Scan& s, Radiation&) {
                      // Sigma is filled to full length first; otherwise the size check would
                      // refuse the scan before the zero is looked at.
                      s.sigma.assign(s.counts.size(), 1.0);
                      s.sigma[12] = 0;
                    },
                    "point 13 (2θ 10.2400): the e.s.d. is not a positive number"},
        BadScanCase{"KAlpha2WithoutKAlpha1", [](Scan&, Radiation& r) { r.lambda1 = 0; },
                    "Kα2 wavelength is given without"},
        BadScanCase{"WavelengthNotANumber", [](Scan&, Radiation& r) { r.lambda1 = NAN; }, "wavelengths are not valid"},
        BadScanCase{"RatioAboveOne", [](Scan&, Radiation& r) { r.ratio21 = 2; }, "ratio is not between 0 and 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanChecks, NegativeValuesAreAllowedWhenTheDataAreNotCounts) {
  Scan scan = rampScan();
  // The same −3 at the same point is refused in the NegativeCounts case, where this flag keeps its
  // default.
  scan.countsArePoissonian = false;
  scan.counts[7] = -3;  // background-subtracted or normalised data
  EXPECT_NO_THROW(checkScan(scan, Radiation{}));
}

// √0 would give a sigma of zero, and a residual divided by it would not be finite, so an empty
// point gets 1. Its neighbour with 104 counts keeps √104, about 10.2. No note is due, because
// nothing was estimated.
TEST(ScanChecks, PoissonSigmaNeverZero) {
  Scan scan = rampScan();
  scan.counts[3] = 0;
  std::vector<std::string> notes;
  const auto sigma = pointSigmas(scan, notes);
  EXPECT_DOUBLE_EQ(sigma[3], 1.0);
  EXPECT_DOUBLE_EQ(sigma[4], std::sqrt(104.0));
  EXPECT_TRUE(notes.empty());
}

// The given 2.5 wins over the √100 = 10 that the first count would yield.
TEST(ScanChecks, GivenSigmaIsKept) {
  Scan scan = rampScan();
  scan.sigma.assign(scan.counts.size(), 2.5);
  std::vector<std::string> notes;
  EXPECT_EQ(pointSigmas(scan, notes), scan.sigma);
}

}  // namespace
}  // namespace kavri::peaks
