// The front end's reading of the card format: positions in double, intensities whole, settings from the core's reader.
#include "input/card_data_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/input_file.h"
#include "support/text_lines.h"

namespace kavri::input {
namespace {

using testing_support::linesOf;

// Parses card-format text held in memory and checks the resulting peaks, unit, wavelength and
// settings, or the InputError raised instead. This helper splits the text into lines and hands
// them to readCardDataSet under a fixed file name, which the refusal test expects back in the
// error. The InputFile tests cover the step before it, readInputLines, with real files in the
// temporary folder that are removed afterwards.
PeakList read(const std::string& text) { return readCardDataSet("test.dat", linesOf(text)); }

TEST(CardDataSet, PositionsIntensitiesUnitAndWavelength) {
  const PeakList list = read(
      "Rutile, Cu Ka1\n"
      "   27.4382   52317\n"
      "\t36.080\t45\n"
      "   3x.1    7\n"  // not a number: passed over, as the search's reader does
      "   39.190\n"
      "\n"
      "CHOICE=3, WAVE=1.54056,\n"
      "END*\n");
  EXPECT_EQ(list.title, "Rutile, Cu Ka1");
  // Stops the test here on a wrong count, since the lines below index the peaks.
  ASSERT_EQ(list.peaks.size(), 3u);
  EXPECT_DOUBLE_EQ(list.peaks[0].position, 27.4382);
  EXPECT_DOUBLE_EQ(*list.peaks[0].intensity, 52317.0);  // read whole, not cut to four digits
  EXPECT_EQ(list.peaks[0].sourceLine, 2);
  EXPECT_DOUBLE_EQ(list.peaks[1].position, 36.080);
  // A missing intensity stays empty and does not become 0, so it can be told from a measured zero.
  EXPECT_FALSE(list.peaks[2].intensity.has_value());
  EXPECT_EQ(list.peaks[2].sourceLine, 5);
  EXPECT_EQ(list.unit, PositionUnit::twoTheta);
  EXPECT_DOUBLE_EQ(list.wavelength, 1.54056);
  EXPECT_EQ(list.settings.CHOICE, 3);
}

TEST(CardDataSet, UnitsFollowChoiceAndTheDefaultWavelengthIsExact) {
  struct Case {
    const char* cards;
    PositionUnit unit;
    double wavelength;
  };
  const Case cases[] = {
      {"END*", PositionUnit::sinSquareTheta, 1.5405981},
      {"CHOICE=1, END*", PositionUnit::inverseDSquared, 1.5405981},
      {"CHOICE=2, WAVE=0.7093171, END*", PositionUnit::theta, 0.7093171},
      {"CHOICE=4,\nWAVE=1.788965,\nEND*", PositionUnit::dSpacing, 1.788965},
      {"CHOICE=7, END*", PositionUnit::inverseDSquared, 1.5405981},  // any other CHOICE reads as 1/d²
  };
  // Read as a d-spacing, 0.05 would need sin θ = 1.788965 / (2 · 0.05) = 17.9, which no line can
  // have.
  for (const Case& c : cases) {
    // Positions that are valid in every unit: small sin²θ, 1/d² and angles, large d.
    const std::string positions = std::string(c.cards).find("CHOICE=4") != std::string::npos
                                      ? "5.0\n4.0\n3.0\n"
                                      : "0.05\n0.1\n0.15\n";
    const PeakList list = read(std::string("T\n") + positions + "\n" + c.cards + "\n");
    EXPECT_EQ(list.unit, c.unit) << c.cards;
    // A wavelength that had passed through float would be off by around 1e-8 and fail this
    // comparison, so it has to be kept in double throughout.
    EXPECT_DOUBLE_EQ(list.wavelength, c.wavelength) << c.cards;
  }
}

TEST(CardDataSet, ADataSetTheSearchRefusesIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The third text lacks its END* card, so the reader runs out of lines; in the fourth the blank
  // line ends the list before any position.
  const Case cases[] = {
      {"T\n0.1\n\nWAVE=0.0, END*\n", "WAVE must be above 0"},
      {"T\n0.1\n\nFOO=1, END*\n", "unknown keyword FOO"},  // named, not the reader's general error
      {"T\n0.1\n\nCHOICE=3,\n", "End of file"},
      {"T\n\n\nEND*\n", "No observed lines"},
  };
  for (const Case& c : cases) {
    try {
      read(c.text);
      // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputError& error) {
      EXPECT_EQ(error.file(), "test.dat");
      EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
    }
  }
}

TEST(CardDataSet, RecognisedByItsEndCard) {
  // The end card counts in lower case too.
  EXPECT_TRUE(looksLikeCardDataSet(linesOf("T\n27.4 100\n\nCHOICE=3,\nend*\n")));
  // Numeric columns alone are not enough: without an end card the file is not taken for a card
  // data set.
  EXPECT_FALSE(looksLikeCardDataSet(linesOf("2theta I\n27.4 100\n")));
}

TEST(InputFile, RefusesWhatIsNotAReadablePeakListFile) {
  const std::string folder = ::testing::TempDir();
  const std::string longLine = folder + "/kavri_long_line.txt";
  {
    // The inner block closes the stream, so the whole text is on disk before it is read back.
    std::ofstream out(longLine);
    out << "title\n" << std::string(5000, '1') << "\n";
  }
  struct Case {
    std::string path;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {folder + "/kavri_no_such_file.dat", 0, "No such file"},
      {folder, 0, "not a regular file"},
      {longLine, 2, "line longer than"},
  };
  for (const Case& c : cases) {
    try {
      readInputLines(c.path);
      ADD_FAILURE() << "read: " << c.path;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line(), c.line) << c.path;
      EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
      // The full message has to name the path, so that a user with several files knows which one
      // failed.
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos);
    }
  }
  std::remove(longLine.c_str());
}

TEST(InputFile, LineEndsOfEveryKindAndNoFinalNewline) {
  const std::string path = ::testing::TempDir() + "/kavri_line_ends.txt";
  {
    // Binary mode keeps the bytes as written; in text mode some platforms would turn the bare
    // newline after "two" into a carriage return pair, and the mixed endings would be lost.
    std::ofstream out(path, std::ios::binary);
    out << "one\r\ntwo\nthree";
  }
  // The carriage return must not stay on "one", and the unterminated last line must still be
  // delivered.
  EXPECT_EQ(readInputLines(path), (std::vector<std::string>{"one", "two", "three"}));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace kavri::input
