// Kα2 companions: which lines are taken as the weaker half of a doublet, and which are not.
#include "lab/kalpha2_companions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kavri::lab {
namespace {

// Builds synthetic peak lists with doublets at computed positions, then checks which lines are
// paired and what remains once they are set aside. The positions depend on the ratio of the two
// wavelengths alone, so the same helpers serve copper and molybdenum. The wavelength stored in the
// list decides which doublet is looked for. Peaks and data set text are made from the same sorted
// lines, as the last test reads both.
constexpr double cuKa1 = 1.5405981, cuKa2 = 1.5444260;
constexpr double degree = std::numbers::pi / 180.0;

// Both lines come from the same lattice planes, so Bragg's law gives sin θ2 = ratio · sin θ1. For
// 56.48° the companion lies about 0.15° higher, near 56.63°. The ratio times the sine must stay at
// or below 1, or asin gives NaN.
double kAlpha2Of(double twoTheta, double ratio = cuKa2 / cuKa1) {
  return 2.0 * std::asin(ratio * std::sin(twoTheta * degree / 2.0)) / degree;
}

struct Line {
  double twoTheta;
  double intensity;
};

input::PeakList listOf(std::vector<Line> lines, double wavelength = cuKa1) {
  std::sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return x.twoTheta < y.twoTheta; });
  input::PeakList list;
  list.unit = input::PositionUnit::twoTheta;
  list.wavelength = wavelength;
  list.dataSetText = "a test pattern\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    list.peaks.push_back({lines[i].twoTheta, lines[i].intensity, static_cast<int>(i) + 2});
    char text[64];
    std::snprintf(text, sizeof text, "%10.3f %5.0f\n", lines[i].twoTheta, lines[i].intensity);
    list.dataSetText += text;
  }
  // The empty line ends the peaks and the cards follow it; the last test counts peaks up to that
  // line.
  list.dataSetText += "\nCHOICE=3,\nEND*\n";
  return list;
}

// Three strong lines above 55° with their Kα2 companions, and lines between.
std::vector<Line> doublets(double companionRatio = 0.5, double wavelengthRatio = cuKa2 / cuKa1) {
  std::vector<Line> lines = {{31.70, 100}, {45.45, 60}, {56.48, 40}, {66.23, 30}, {75.30, 20}};
  for (double parent : {56.48, 66.23, 75.30}) {
    // The exact comparison works because both lists hold the same literals. The intensity is
    // copied out before push_back, which may move the elements.
    const double intensity = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.twoTheta == parent; })->intensity;
    lines.push_back({kAlpha2Of(parent, wavelengthRatio), intensity * companionRatio});
  }
  return lines;
}

TEST(KAlpha2Companions, OfThreeDoubletsAreFoundWithTheirParents) {
  const std::vector<input::KAlpha2Companion> found = kAlpha2CompanionsOf(listOf(doublets()));
  ASSERT_EQ(found.size(), 3u);
  for (const input::KAlpha2Companion& c : found) {
    EXPECT_NEAR(c.position, kAlpha2Of(c.parentPosition), 1e-9);
    // No other line lies between a parent and its companion, so after sorting they are neighbours.
    EXPECT_EQ(c.sourceLine, c.parentSourceLine + 1);
  }
}

TEST(KAlpha2Companions, AreNoneWhereTheLinesSayOtherwise) {
  struct Case {
    const char* name;
    input::PeakList list;
  };
  input::PeakList noIntensities = listOf(doublets());
  for (input::ObservedPeak& p : noIntensities.peaks) p.intensity.reset();
  std::vector<Line> twoOnly = doublets();
  // The last element is the companion of 75.30, so that parent stays as a single line and two
  // doublets remain.
  twoOnly.pop_back();
  // Three pairs, so their number alone does not rule them out. At 20° the two halves are only
  // about 0.05° apart.
  std::vector<Line> lowPairs = {{20.00, 100}, {kAlpha2Of(20.00) + 0.01, 50}, {22.0, 100}, {kAlpha2Of(22.0), 50},
                                {24.0, 100},  {kAlpha2Of(24.0), 50}};
  const Case cases[] = {
      {"as strong as the parent", listOf(doublets(0.95))},
      {"far weaker than Kα2", listOf(doublets(0.1))},
      {"only two doublets: as likely lines of the pattern", listOf(twoOnly)},
      {"the weighted mean CuKa", listOf(doublets(), 1.5418)},
      {"an unknown wavelength", listOf(doublets(), 1.0)},
      {"no intensities", noIntensities},
      {"doublets closer than twice the tolerance (below 30° 2θ)", listOf(lowPairs)},
  };
  for (const Case& c : cases) EXPECT_TRUE(kAlpha2CompanionsOf(c.list).empty()) << c.name;
}

TEST(KAlpha2Companions, FollowTheTubesOwnDoublet) {
  // Mo Kα2/Kα1 is 1.0060, Cu's 1.0025: Mo doublets are not Cu ones.
  const double mo = 0.7136070 / 0.7093171;
  EXPECT_EQ(kAlpha2CompanionsOf(listOf(doublets(0.5, mo), 0.7093171)).size(), 3u);
  // At 56.48° the Mo companion lies about 0.37° above its parent, where Cu would have it at 0.15°.
  EXPECT_TRUE(kAlpha2CompanionsOf(listOf(doublets(0.5, mo), cuKa1)).empty());
  EXPECT_TRUE(tubeOfKAlpha1(1.5406).has_value());
  EXPECT_TRUE(tubeOfKAlpha1(1.78897).has_value());
  EXPECT_FALSE(tubeOfKAlpha1(1.5418).has_value());
}

TEST(KAlpha2Companions, SetAsideLeaveTheSearchTheOtherLines) {
  input::PeakList list = listOf(doublets());
  setAsideKAlpha2Companions(list);
  EXPECT_EQ(list.peaks.size(), 5u);
  EXPECT_EQ(list.kAlpha2Companions.size(), 3u);
  ASSERT_EQ(list.notes.size(), 1u);
  EXPECT_NE(list.notes[0].find("Cu Kα2"), std::string::npos);
  // The data set the search reads has the five lines left, and its cards.
  int observed = 0;
  // The text is checked apart from the peaks: dropping companions from list.peaks alone would
  // leave eight lines here.
  std::istringstream text(list.dataSetText);
  std::string line;
  std::getline(text, line);  // the title
  while (std::getline(text, line) && line.find_first_not_of(' ') != std::string::npos) ++observed;
  EXPECT_EQ(observed, 5);
  EXPECT_NE(list.dataSetText.find("CHOICE=3"), std::string::npos);
}

}  // namespace
}  // namespace kavri::lab
