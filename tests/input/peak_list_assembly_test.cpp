// The steps every format shares: options beat the file, order, zero, intensities, and the data set the search gets.
#include "input/peak_list_assembly.h"

#include <gtest/gtest.h>

#include <sstream>

#include "input/card_data_set.h"
#include "input/peak_list_file.h"
#include "support/text_lines.h"

namespace kavri::input {
namespace {

using testing_support::linesOf;

// Reads text held in memory under a file name that need not exist on disk. The tests with several
// formats pass p.txt instead of the default name.
PeakList read(const std::string& text, const ReadOptions& options = {}, const std::string& file = "p.dat") {
  return readPeakListFrom(file, linesOf(text), options);
}

// Joins the notes so that one search covers them, whatever their order. The newline after each
// keeps a match from running across two notes.
std::string notesOf(const PeakList& list) {
  std::string text;
  for (const std::string& n : list.notes) text += n + "\n";
  return text;
}

// After a hit the search goes on one character further, so overlapping hits count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; ++pos) ++n;
  return n;
}

const std::string rutileLines =
    "   27.438   100\n   36.080    45\n   39.188     7\n   41.239    18\n   44.037     7\n"
    "   54.317    54\n   56.623    16\n   62.757     8\n   64.047     8\n   69.006    19\n";

TEST(PeakListAssembly, ACardLineBeyondColumn80IsReadWhole) {
  // MONOSET, TRIC and SELECT start after column 80: the search's own reader
  // would drop them and run in the KAVRI97 mode.
  const std::string cards =
      "CHOICE=3, VOL=1000.0, CEM=20.0, MERIT=10, NIX=1, D1=0.0002, D2=0.0004, SSQTL=0.05,  MONOSET=0, TRIC=1, "
      "SELECT=0,\nEND*\n";
  const PeakList list = read("Rutile\n" + rutileLines + "\n" + cards);
  EXPECT_EQ(list.settings.TRIC, 1);
  EXPECT_EQ(list.settings.SELECT, 0);
  EXPECT_NE(notesOf(list).find("line 13 has more than 80 columns"), std::string::npos) << notesOf(list);
  std::istringstream text(list.dataSetText);
  // The data set handed on must have the long card broken up, with no line of it beyond 80
  // columns.
  for (std::string line; std::getline(text, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(PeakListAssembly, OptionsBeatTheFilesCardsAndTheSearchTakesThem) {
  ReadOptions options;
  // MERIT is given twice on purpose, as 20 and then 25, on top of the file's own 5. The values
  // stay text, as they would on a card.
  options.cards = {{"MERIT", "20", 0}, {"VOL", "3000.", 0}, {"MERIT", "25", 0}};
  options.unit = GivenUnit::twoTheta;
  const PeakList list = read("Rutile\n" + rutileLines + "\nCHOICE=2, MERIT=5, NIX=2,\nEND*\n", options);
  EXPECT_EQ(list.settings.MERIT, 25);  // the last of the options
  EXPECT_EQ(list.settings.NIX, 2);     // the file's, untouched
  // The file's card says CHOICE=2, but the unit given as an option replaces it.
  EXPECT_EQ(list.settings.CHOICE, 3);  // --unit 2theta
  EXPECT_FLOAT_EQ(list.settings.realSlots[5], 3000.0f);  // VOL's slot, as the cards gave it
  EXPECT_EQ(count(list.dataSetText, "MERIT="), 1) << list.dataSetText;  // a second one would be refused
  EXPECT_EQ(list.unit, PositionUnit::twoTheta);
}

TEST(PeakListAssembly, TheWavelengthComesFromTheOptionThenTheFileThenTheCardDefault) {
  struct Case {
    std::string text;
    std::optional<double> option;
    double wavelength;
    float searchWave;
    bool waveCard;
  };
  // The option beats the comment as well as the card. A WAVE card is written when the wavelength
  // differs from the default of 1.5405981. In the fourth case the option equals that default, so
  // the file's WAVE=0.7093171 has to vanish from the data set and not merely be joined by another
  // card.
  const Case cases[] = {
      {"# wavelength = 0.7093171\n" + rutileLines, {}, 0.7093171, 0.7093171f, true},
      {"# wavelength = 0.7093171\n" + rutileLines, 1.5418, 1.5418, 1.5418f, true},
      {rutileLines, {}, 1.5405981, 1.5405981f, false},
      {"T\n" + rutileLines + "\nCHOICE=3, WAVE=0.7093171,\nEND*\n", 1.5405981, 1.5405981, 1.5405981f, false},
      {"T\n" + rutileLines + "\nCHOICE=3, WAVE=1.788965,\nEND*\n", {}, 1.788965, 1.788965f, true},
  };
  for (const Case& c : cases) {
    ReadOptions options;
    options.wavelength = c.option;
    const PeakList list = read(c.text, options, "p.txt");
    EXPECT_DOUBLE_EQ(list.wavelength, c.wavelength) << c.text;
    // The search's settings hold single precision, so this is compared as a float, while the list
    // keeps the wavelength as a double.
    EXPECT_FLOAT_EQ(list.settings.WAVE, c.searchWave) << c.text;
    EXPECT_EQ(list.dataSetText.find("WAVE=") != std::string::npos, c.waveCard) << list.dataSetText;
  }
}

TEST(PeakListAssembly, LinesOutOfOrderAreSortedByAngleAndTheOrderNamed) {
  struct Case {
    std::string text;
    const char* note;
    double first;
  };
  const Case cases[] = {
      {"T\n2.0\n2.5\n3.2\n4.1\n\nCHOICE=4,\nEND*\n", "the d-spacings are listed in ascending order, that is by falling angle", 4.1},
      {"2theta\n36.080\n27.438\n39.188\n41.239\n", "line 3 comes after line 2", 27.438},
      {"2theta\n41.239\n39.188\n36.080\n27.438\n", "listed by falling angle", 27.438},
  };
  for (const Case& c : cases) {
    const PeakList list = read(c.text);
    EXPECT_NE(notesOf(list).find(c.note), std::string::npos) << notesOf(list);
    EXPECT_DOUBLE_EQ(list.peaks.front().position, c.first);
    // to_string gives 4.100000, cut to "4.1", and 27.438000, cut to "27.". Found after a newline
    // and two spaces, this is the start of a peak line in the data set.
    EXPECT_NE(list.dataSetText.find("\n  " + std::to_string(c.first).substr(0, 3)), std::string::npos);
  }
}

TEST(PeakListAssembly, AKnownZeroIsTakenOffTheAnglesBeforeTheSearch) {
  ReadOptions options;
  // The zero is an error of the 2θ scale: 27.438 becomes 27.388. A list in θ gets half of it, so
  // 13.719 becomes 13.694.
  options.zero = 0.05;
  const PeakList twoTheta = read("2theta\n27.438\n36.080\n", options);
  EXPECT_DOUBLE_EQ(twoTheta.peaks[0].position, 27.388);
  EXPECT_NE(twoTheta.dataSetText.find("  27.388"), std::string::npos) << twoTheta.dataSetText;
  const PeakList theta = read("theta\n13.719\n18.040\n", options);
  EXPECT_DOUBLE_EQ(theta.peaks[0].position, 13.694);
}

TEST(PeakListAssembly, IntensitiesBeyondFourDigitsReachTheSearchRelativeAndTheVerdictWhole) {
  // The strongest line is scaled to 1000 and the others with it: 23500 / 52317 × 1000 is 449, and
  // 7 gives 0.13, written as 0. The list itself keeps 52317, so the scaling touches just the text
  // for the search.
  const PeakList list = read("T\n   27.438   52317\n   36.080    23500\n   39.188    7\n\nCHOICE=3,\nEND*\n");
  EXPECT_DOUBLE_EQ(*list.peaks[0].intensity, 52317.0);
  EXPECT_NE(list.dataSetText.find("  27.438  1000\n  36.08  449\n  39.188  0\n"), std::string::npos) << list.dataSetText;
}

TEST(PeakListAssembly, ACardFileThatNeedsNothingChangedIsGivenToTheSearchAsItIs) {
  // Compared character for character: spacing and trailing zeros must survive when no option or
  // correction calls for a rewrite.
  const std::string text = "Rutile\n" + rutileLines + "\nCHOICE=3,\nEND*\n";
  EXPECT_EQ(read(text).dataSetText, text);
}

TEST(PeakListAssembly, AtMostTheSearchsHundredLinesLowestAnglesFirst) {
  std::string text = "2theta\n";
  // The angles run from 85.0 down to 10.5. If the list were cut to 100 before being sorted, 85.0
  // to 35.5 would remain; sorting first keeps 10.5 to 60.0, as checked below.
  for (int i = 150; i >= 1; --i) text += std::to_string(10.0 + i * 0.5) + "\n";
  const PeakList list = read(text);
  ASSERT_EQ(list.peaks.size(), 100u);
  EXPECT_DOUBLE_EQ(list.peaks.front().position, 10.5);
  EXPECT_DOUBLE_EQ(list.peaks.back().position, 60.0);
  EXPECT_NE(notesOf(list).find("the file has 150 peaks; the search reads at most 100"), std::string::npos);
}


// A peak search run twice lists every peak twice; the search would take
// each listing as a line and find no cell.
TEST(PeakListAssembly, RepeatedPositionsAreReadOnceAndNamed) {
  std::string twice = "2theta I\n";
  std::istringstream lines(rutileLines);
  std::vector<std::string> peaks;
  for (std::string line; std::getline(lines, line);) peaks.push_back(line);
  for (int i = 0; i < 2; ++i) {
    for (const std::string& p : peaks) twice += p + "\n";
  }
  const PeakList list = read(twice, {}, "p.txt");
  ASSERT_EQ(list.peaks.size(), peaks.size());
  EXPECT_EQ(list.peaks[1].sourceLine, 3);  // the first listing
  EXPECT_NE(notesOf(list).find("10 positions are listed more than once, each read as one line (the first listing "
                               "kept): 27.438 (lines 2 and 12), 36.08 (lines 3 and 13)"),
            std::string::npos)
      << notesOf(list);
  // The note names eight of the ten repeated positions and counts the rest, so a long list of
  // repeats stays readable.
  EXPECT_NE(notesOf(list).find("and 2 more"), std::string::npos) << notesOf(list);
  EXPECT_EQ(count(list.dataSetText, "27.438"), 1) << list.dataSetText;
}

TEST(PeakListAssembly, PositionsTheSearchReadsAsOneAreOneAndDifferentIntensitiesNamed) {
  // 27.4380000001 and 27.438 are one float: one line to the search.
  const PeakList list = read("2theta I\n27.438 100\n27.4380000001 80\n36.080 45\n36.0801 44\n", {}, "p.txt");
  // 36.080 and 36.0801 differ even as floats and stay two lines, so four listed peaks become
  // three.
  ASSERT_EQ(list.peaks.size(), 3u);
  EXPECT_EQ(list.peaks[0].intensity, 100.0);
  EXPECT_NE(notesOf(list).find("a position is listed more than once, each read as one line (the first listing "
                               "kept): 27.438 (lines 2 and 3, intensities 100 and 80)"),
            std::string::npos)
      << notesOf(list);
}

TEST(PeakListAssembly, RepeatedLinesOfTheCardsAreNamedAndGivenToTheSearchAsWritten) {
  const std::string text = "Rutile\n   27.438   100\n   27.438   100\n" + rutileLines + "\nCHOICE=3,\nEND*\n";
  const PeakList list = read(text);
  EXPECT_EQ(list.dataSetText, text);
  EXPECT_NE(notesOf(list).find("a position is listed more than once, 27.438 (lines 2, 3 and 4)"), std::string::npos)
      << notesOf(list);
  EXPECT_NE(notesOf(list).find("the cards are searched as written"), std::string::npos);
}

TEST(PeakListAssembly, AnIntensityOfTheCardsThatIsNoNumberIsNamedNotCutShort) {
  // Reading up to the first bad character would give an intensity of 1. The peak itself is kept,
  // with no intensity.
  const PeakList list = read("Rutile\n   27.438   1x0\n" + rutileLines + "\nCHOICE=3,\nEND*\n");
  EXPECT_EQ(list.peaks[0].intensity, std::nullopt);
  EXPECT_NE(notesOf(list).find("line 2: the intensity '1x0' is no number: none is kept"), std::string::npos)
      << notesOf(list);
}

TEST(PeakListAssembly, NotesQuotingTheFileShowItsControlCharactersEscaped) {
  const PeakList list = read("Rutile\n   27.438   100\n\x1b]0;owned\x07\n" + rutileLines + "\nCHOICE=3,\nEND*\n");
  EXPECT_NE(notesOf(list).find("line 3: '\\x1b]0;owned\\x07' does not start with a number"), std::string::npos)
      << notesOf(list);
  // The escaped form could stand beside the raw one, so the raw byte is checked to be absent too.
  EXPECT_EQ(notesOf(list).find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace kavri::input
