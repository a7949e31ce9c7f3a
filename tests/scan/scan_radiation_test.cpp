// The radiation a scan's peaks are fitted with, the Kβ lines and shoulders left out, and the peak list handed to the search.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "input/input_file.h"
#include "scan/kbeta_lines.h"
#include "scan/shoulder_peaks.h"
#include "scan/scan_peak_list.h"
#include "scan/scan_radiation.h"

namespace kavri::scan {
namespace {

// Exercises what happens between a scan's header and the search's peak list on values built in the
// code, so no file is read. resolveRadiation gets a header and a user's choice and must return one
// pair of wavelengths. kBetaParents and shoulderParents take peaks made by peakAt and return one
// number per peak: the index of its parent in the same list, or -1. analysisOf wraps such peaks in
// a ScanAnalysis, from which peakListOfScan must build the list or throw.
TEST(ScanRadiation, WaveHeaderAndTubeInTurn) {
  struct Case {
    const char* what;
    ScanRadiation file;
    RadiationChoice choice;
    double alpha1, alpha2;
  };
  // A header with both wavelengths but no anode. The copy below differs only in its stripped flag,
  // so a lost Kα2 in that case can come from nothing else.
  ScanRadiation raw;
  raw.alpha1 = 1.5406;
  raw.alpha2 = 1.54439;
  raw.ratio21 = 0.5;
  raw.source = "the RAW header";
  ScanRadiation stripped = raw;
  stripped.alpha2Stripped = true;
  ScanRadiation anodeOnly;
  anodeOnly.anode = "Co";
  anodeOnly.source = "the header";
  // The choice holds a wavelength and a flag that drops Kα2; an expected alpha2 of 0.0 means a
  // single line. A chosen wavelength wins over the header, yet 1.5406 matches the header's own
  // line and so keeps its 1.54439, while 1.788965 brings in 1.792850.
  const Case cases[] = {
      {"the header's doublet", raw, {}, 1.5406, 1.54439},
      {"--wave of the same line keeps the header's Kα2", raw, {1.5406, false}, 1.5406, 1.54439},
      {"--wave of another tube takes that tube's Kα2", raw, {1.788965, false}, 1.788965, 1.792850},
      {"--no-ka2", raw, {std::nullopt, true}, 1.5406, 0.0},
      {"Kα2 stripped in the file", stripped, {}, 1.5406, 0.0},
      {"the anode alone", anodeOnly, {}, 1.788965, 1.792850},
      {"nothing: Cu Kα1 and its Kα2", {}, {}, 1.5405981, 1.5444260},
      {"a synchrotron wavelength has no Kα2", {}, {1.1294, false}, 1.1294, 0.0},
      {"the mean Cu Kα is split into the doublet", {}, {1.5418, false}, 1.5405981, 1.5444260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ResolvedRadiation r = resolveRadiation(c.file, c.choice);
    EXPECT_NEAR(r.alpha1, c.alpha1, 1e-7);
    EXPECT_NEAR(r.alpha2, c.alpha2, 1e-7);
  }
}

// Both wavelengths reflect from the same lattice spacing, so by Bragg's law sin θ scales with the
// wavelength. Dividing by 360 rather than 180 halves 2θ on the way to radians. For 30.384° the
// sine 0.26205 times 1.39222 / 1.5406 is 0.23682, which puts the Kβ peak near 27.40°.
double kBetaAngleOf(double twoTheta, double alpha1, double beta) {
  const double s = std::sin(twoTheta * std::numbers::pi / 360.0) * beta / alpha1;
  return 2.0 * std::asin(s) * 180.0 / std::numbers::pi;
}

peaks::FoundPeak peakAt(double twoTheta, double area, peaks::PeakFlag flag = peaks::PeakFlag::None) {
  return {twoTheta, 0.001, area * 10.0, area, 0.08, flag};
}

TEST(KBetaLines, AWeakPeakAtTheKBetaAngleOfAStrongOneIsItsKBeta) {
  const double alpha1 = 1.5406, beta = 1.39222;
  const double strong = 30.384;
  const std::vector<peaks::FoundPeak> found = {
      peakAt(kBetaAngleOf(strong, alpha1, beta) + 0.01, 25.0),  // its Kβ
      peakAt(28.9, 20.0),                                         // a weak line elsewhere
      peakAt(strong, 12000.0),
      peakAt(kBetaAngleOf(45.0, alpha1, beta), 900.0),           // as strong as its "parent": a line of its own
      peakAt(45.0, 1000.0),
  };
  // Only the first peak has a parent, index 2: it lies 0.01° off the computed angle and has 25 /
  // 12000, about 0.2 %, of the area. The fourth sits exactly at the Kβ angle of the last, but 900
  // / 1000 is far too strong.
  EXPECT_EQ(kBetaParents(found, alpha1, beta), (std::vector<int>{2, -1, -1, -1, -1}));
  // A beta of 0.0 means there is no Kβ line to look for; the result still has one -1 for each
  // peak.
  EXPECT_EQ(kBetaParents(found, 1.1294, 0.0), std::vector<int>(found.size(), -1));
}

TEST(ShoulderPeaks, ATinyUnresolvedPeakBesideAStrongOneIsItsShoulder) {
  using peaks::PeakFlag;
  // Each peak that must stay free lacks one condition: a strong neighbour close by, a tiny area
  // (1500 / 4800 is about 31 %) or the Unresolved flag.
  const std::vector<peaks::FoundPeak> found = {
      peakAt(53.75, 58.0, PeakFlag::Unresolved),   // 1.3 % of its neighbour, 3 widths away: a shoulder
      peakAt(54.00, 4600.0),
      peakAt(60.00, 40.0, PeakFlag::Unresolved),   // tiny, but no strong peak near it
      peakAt(67.50, 1500.0, PeakFlag::Unresolved),  // an overlapping line of a third of its neighbour's area
      peakAt(67.56, 4800.0),
      peakAt(67.90, 60.0),                          // tiny beside a strong one, but not flagged
  };
  EXPECT_EQ(shoulderParents(found), (std::vector<int>{1, -1, -1, -1, -1, -1}));
}

// The source file name set here comes back as the list's title, and as the file named in the error
// when no peak is left.
ScanAnalysis analysisOf(std::vector<peaks::FoundPeak> found) {
  ScanAnalysis a;
  a.scan.sourceFile = "scan.xy";
  a.scan.format = "xy-columns";
  a.radiation.alpha1 = 1.5405981;
  a.radiation.alpha2 = 1.544426;
  a.radiation.beta = 1.392218;
  a.search.peaks = std::move(found);
  return a;
}

TEST(ScanPeakList, KAlphaOnePositionsAndAreasOfThePeaksNotWeak) {
  const ScanAnalysis a = analysisOf({peakAt(27.446, 1500.0), peakAt(36.085, 700.0),
                                     peakAt(39.187, 3.0, peaks::PeakFlag::Weak), peakAt(41.225, 300.0, peaks::PeakFlag::PoorFit),
                                     peakAt(54.322, 900.0, peaks::PeakFlag::Unresolved)});
  const input::PeakList list = peakListOfScan(a, {});
  // Five peaks go in and only the Weak one is dropped; PoorFit and Unresolved peaks stay. The size
  // is asserted because the lines below index the list.
  ASSERT_EQ(list.peaks.size(), 4u);
  EXPECT_DOUBLE_EQ(list.peaks[0].position, 27.446);
  EXPECT_DOUBLE_EQ(*list.peaks[0].intensity, 1500.0);
  // The peak at 41.225 is third in the result but was fourth in the input, so its number counts
  // the dropped peak too.
  EXPECT_EQ(list.peaks[2].sourceLine, 4);  // the peak's number in the peak list
  EXPECT_EQ(list.unit, input::PositionUnit::twoTheta);
  EXPECT_DOUBLE_EQ(list.wavelength, 1.5405981);
  EXPECT_EQ(list.format, "xy-columns");
  EXPECT_EQ(list.title, "scan.xy");
  bool weakNoted = false;
  for (const std::string& note : list.notes) weakNoted = weakNoted || note.find("1 weak peak") != std::string::npos;
  EXPECT_TRUE(weakNoted);
}

TEST(ScanPeakList, NoPeakToIndexIsRefusedWithTheFile) {
  try {
    // A list with only weak peaks must give its own reason, while the empty list below only has to
    // throw the same type.
    peakListOfScan(analysisOf({peakAt(27.4, 3.0, peaks::PeakFlag::Weak)}), {});
    ADD_FAILURE() << "accepted";
  } catch (const input::InputError& error) {
    EXPECT_EQ(error.file(), "scan.xy");
    EXPECT_NE(error.reason().find("only weak peaks"), std::string::npos);
  }
  EXPECT_THROW(peakListOfScan(analysisOf({}), {}), input::InputError);
}

}  // namespace
}  // namespace kavri::scan
