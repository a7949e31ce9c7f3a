// Every peak-list format `kavri index` reads, from small fixtures: positions, intensities, unit and wavelength.
#include "input/peak_list_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "input/input_file.h"

namespace kavri::input {
namespace {

// KAVRI_TEST_DATA has to be defined by the build as the directory of the test data. The slash is
// added here.
std::string fixture(const std::string& name) { return std::string(KAVRI_TEST_DATA) + "/peak-lists/" + name; }

// d of a 2θ at the fixtures' wavelength.
double dOf(double twoTheta) { return 1.540560 / (2.0 * std::sin(twoTheta * std::numbers::pi / 360.0)); }

TEST(PeakListFormats, EachFixtureGivesItsPositionsIntensitiesUnitAndWavelength) {
  struct Case {
    const char* file;
    const char* format;
    // With a unit given, the same file is read by its other position column: rutile-semicolon.csv
    // begins at 27.446 when read by angle and at 3.24700 when d-spacings are asked for.
    std::optional<GivenUnit> unitOption;
    PositionUnit unit;
    double wavelength;
    // Q is turned into d, so the Q fixture expects 2π / 1.935073 as its first position, not a
    // rounded decimal.
    double firstPosition, firstIntensity, lastPosition;
    int firstLine;
  };
  const Case cases[] = {
      {"rutile-header.txt", "plain", {}, PositionUnit::twoTheta, 1.54056, 27.446, 100, 69.010, 4},
      {"rutile-two-columns.txt", "plain", {}, PositionUnit::twoTheta, 1.5405981, 27.446, 100, 69.010, 1},
      {"rutile-d.txt", "plain", {}, PositionUnit::dSpacing, 1.5405981, 3.24700, 100, 1.35977, 2},
      {"rutile-semicolon.csv", "csv", {}, PositionUnit::twoTheta, 1.5405981, 27.446, 100, 69.010, 2},
      {"rutile-semicolon.csv", "csv", GivenUnit::dSpacing, PositionUnit::dSpacing, 1.5405981, 3.24700, 100, 1.35977, 2},
      {"rutile-comma.csv", "csv", {}, PositionUnit::twoTheta, 1.5405981, 27.446, 100, 69.010, 2},
      {"rutile-q.txt", "plain", {}, PositionUnit::dSpacing, 1.54056, 2 * std::numbers::pi / 1.935073, 100,
       1.35977, 3},
      {"rutile-gsas2-export.txt", "gsas2-peak-list", {}, PositionUnit::twoTheta, 1.54056, 27.446, 15321.40, 69.010, 4},
      {"rutile-gsas2-export.txt", "gsas2-peak-list", GivenUnit::dSpacing, PositionUnit::dSpacing, 1.54056, 3.24700,
       15321.40, 1.35977, 4},
      {"rutile.pkslst", "gsas2-pkslst", {}, PositionUnit::twoTheta, 1.5405981, 27.446, 15321.40, 69.010, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ReadOptions options;
    options.unit = c.unitOption;
    const PeakList list = readPeakList(fixture(c.file), options);
    EXPECT_EQ(list.format, c.format);
    // Stops this test when the number is wrong, since front() and back() below need a list that is
    // not empty.
    ASSERT_EQ(list.peaks.size(), 10u);
    EXPECT_EQ(list.unit, c.unit);
    EXPECT_DOUBLE_EQ(list.wavelength, c.wavelength);
    EXPECT_NEAR(list.peaks.front().position, c.firstPosition, 1e-9);
    // Looser than the bound on the first position because the Q fixture expects its last d as the
    // rounded 1.35977, while its first is given by the formula.
    EXPECT_NEAR(list.peaks.back().position, c.lastPosition, 1e-5);
    ASSERT_TRUE(list.peaks.front().intensity.has_value());
    EXPECT_DOUBLE_EQ(*list.peaks.front().intensity, c.firstIntensity);
    EXPECT_EQ(list.peaks.front().sourceLine, c.firstLine);
    // The values of PositionUnit are the numbers of the CHOICE card, 3 for 2θ and 4 for
    // d-spacings. Renumbering the enum would make the cards name another unit.
    EXPECT_EQ(list.settings.CHOICE, static_cast<int>(c.unit));
  }
}

TEST(PeakListFormats, TheDataSetForTheSearchKeepsEveryDigitAndTheCardsOwnDefault) {
  const PeakList list = readPeakList(fixture("rutile-d.txt"), {});
  // Trailing zeros carry no digit and are dropped, so 3.24700 is written 3.247, while 2.29698
  // below keeps all its decimals.
  EXPECT_NE(list.dataSetText.find("\n  3.247  100\n"), std::string::npos) << list.dataSetText;
  EXPECT_NE(list.dataSetText.find("  2.29698  7\n"), std::string::npos);
  EXPECT_NE(list.dataSetText.find("CHOICE=4,"), std::string::npos);
  // WAVE left to the default, which the reader holds exactly.
  EXPECT_EQ(list.dataSetText.find("WAVE="), std::string::npos);
  // Checks the fixtures against each other. dOf halves the angle and turns it into radians in one
  // step, by π / 360, and then applies Bragg's law: 1.540560 / (2 sin 13.723°) is about 3.2470,
  // the first d of rutile-d.txt.
  EXPECT_NEAR(dOf(27.446), 3.24700, 5e-6);
}

TEST(PeakListFormats, TheGuessesAndDefaultsAreNoted) {
  struct Case {
    const char* file;
    const char* note;
  };
  // A fixture comes up more than once where one reading has to leave several notes: the two-column
  // file has both its unit guessed and its wavelength set to the default.
  const Case cases[] = {
      {"rutile-two-columns.txt", "positions read as 2θ in degrees: the values rise from 27.446 to 69.01"},
      {"rutile-two-columns.txt", "no wavelength given: 1.5405981 Å (CuKa1)"},
      {"rutile-d.txt", "positions read as d-spacings in Å: the values fall from 3.247 to 1.35977"},
      {"rutile-header.txt", "wavelength 1.54056 Å from the comment on line 2"},
      {"rutile-comma.csv", "of the position columns, '2Theta (deg)' is read"},
      {"rutile-gsas2-export.txt", "the file holds 2 peak lists; list 1 ('PWDR rutile.xye Bank 1 Peak List') is read"},
      {"rutile-gsas2-export.txt", "intensities beyond the search's four digits"},
      {"rutile-q.txt", "Q = 2π/d turned into d"},
  };
  for (const Case& c : cases) {
    // Read without options, so that whatever the file leaves open has to be guessed or set to a
    // default, and noted.
    const PeakList list = readPeakList(fixture(c.file), {});
    std::string notes;
    for (const std::string& n : list.notes) notes += n + "\n";
    EXPECT_NE(notes.find(c.note), std::string::npos) << c.file << ":\n" << notes;
  }
}

TEST(PeakListFormats, ASpreadsheetsByteOrderMarkDoesNotHideTheFirstColumnsName) {
  // The literal is split after the three bytes of the mark because a hex escape would otherwise
  // take in the 2 of "2Theta". With the mark left on that name, d would be the only position
  // column recognised.
  const PeakList list = readPeakListFrom("p.csv", {"\xef\xbb\xbf" "2Theta,d,Intensity", "27.438,3.248,100", "36.08,2.487,45"}, {});
  EXPECT_EQ(list.unit, PositionUnit::twoTheta);
  EXPECT_DOUBLE_EQ(*list.peaks[0].intensity, 100.0);  // not the d column
}

// Found by fuzzing: a line of separators only has no first field.
TEST(PeakListFormats, ALineOfSeparatorsOnlyIsPassedOver) {
  const PeakList list = readPeakListFrom("p.txt", {"2theta I", "27.438 100", " , ;", "36.080 45"}, {});
  ASSERT_EQ(list.peaks.size(), 2u);
  EXPECT_EQ(list.peaks[1].sourceLine, 4);
}

}  // namespace
}  // namespace kavri::input
