// What `kavri index` cannot read: each malformed variant of each format gets its own message, naming file and line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "input/input_file.h"
#include "input/peak_list.h"
#include "input/peak_list_file.h"
#include "support/text_lines.h"

namespace kavri::input {
namespace {

using testing_support::linesOf;

// Names ten columns, with esd appearing four times, so a name alone does not single out a column.
// The leading # makes the header look like a comment.
const std::string gsasHeader =
    "#      pos        dsp        esd          int        esd        sig        esd        gam        esd       FWHM\n";
// Has ten fields to match the header. Rows that test a wrong field count or a bad value add their
// own second line after it.
const std::string gsasRow = "   27.4462    3.24705    0.00012     15321.40     120.33    0.030    0.0004    0.022    0.0009    0.060\n";

TEST(PeakListRefusals, EveryMalformedVariantSaysWhereAndWhatWasExpected) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    int line;
    const char* reason;
    ReadOptions options = {};
  };
  // The unit is given here so that the row with 185.0 tests the limit of 180° and does not depend
  // on the guess from the values.
  ReadOptions twoTheta;
  twoTheta.unit = GivenUnit::twoTheta;
  // A zero shift has no meaning for spacings, so this pair of options must be refused, not
  // ignored.
  ReadOptions dWithZero;
  dWithZero.unit = GivenUnit::dSpacing;
  dWithZero.zero = 0.02;
  // Serves two rows with different answers: a plain list has no blocks at all, while a GSAS-II
  // file with one peak list has too few.
  ReadOptions secondBlock;
  secondBlock.block = 2;
  // Spaces in the cards do not separate statements: a missing comma turns CHOICE=3 WAVE=1.54 into
  // CHOICE with the value 3WAVE=1.54. With three run together the statement has 29 characters,
  // beyond the limit of 26. A spacing of 0.5 at 1.5406 Å needs sin θ = 1.5406 / (2 × 0.5), which
  // is above 1, so no angle exists. The CSV row -4,5 is quoted as -4.5, and -1e6 as -1000000,
  // since the message shows the number read, not its spelling.
  const Case cases[] = {
      {"empty file", "p.txt", "", 0, "no peaks: expected lines that give a position first"},
      {"comments only", "p.txt", "# rutile\n# wavelength 1.5406\n", 0, "no peaks"},
      {"intensity no number", "p.txt", "27.4 100\n36.1 strong\n", 2, "expected a number as the intensity in column 2, found 'strong'"},
      {"text among the peaks", "p.txt", "2theta I\n27.4 100\nabout 45\n", 3, "expected a peak line with a number first, found 'about 45'"},
      {"position not above 0", "p.txt", "27.4 100\n-3.0 45\n", 2, "expected a position above 0 in column 1, found -3.0"},
      {"two title lines", "p.txt", "rutile\nsample 4\n27.4 100\n", 2, "expected a header of column names"},
      {"header out of line", "p.txt", "hkl 2theta I\n1 1 0 27.4 100\n", 2, "the header on line 1 names 3 columns but this line has 5 fields"},
      {"header without a position", "p.txt", "I FWHM\n100 0.1\n", 1, "expected a column of positions"},
      {"unit not told by the values", "p.txt", "1.2\n2.5\n3.1\n", 0, "like d-spacings in ascending order"},
      {"one peak", "p.txt", "27.4 100\n", 0, "one peak does not tell the unit"},
      {"angle beyond 180", "p.txt", "27.4\n185.0\n", 2, "185 is not below 180°", twoTheta},
      {"d below half the wavelength", "p.txt", "# wavelength 1.5406\nd\n3.2\n0.5\n", 4, "gives sin²θ above 1 at the wavelength 1.5406 Å"},
      {"zero on d-spacings", "p.txt", "3.2\n2.1\n", 0, "--zero corrects a 2θ scale, but the positions are d-spacings", dWithZero},
      {"a second block of a plain list", "p.txt", "27.4\n36.1\n", 0, "--block 2: the file is plain", secondBlock},
      {"quote not closed", "p.csv", "\"2theta,I\n27.4,100\n", 1, "a quoted field is not closed"},
      {"CSV intensity no number", "p.csv", "2theta,I\n27.4,strong\n", 2, "expected a number as the intensity in column 2 ('I'), found 'strong'"},
      {"CSV position no number", "p.csv", "I,2theta\n100,27.4\n100,-\n", 3, "expected a number as the position in column 2 ('2theta'), found '-'"},
      {"GSAS-II peak before its header", "g.txt", "#PWDR x Peak List\n" + gsasRow + gsasHeader, 2, "expected the header of a peak list"},
      {"GSAS-II time of flight", "g.txt",
       "#PWDR x Peak List\n#      pos        dsp        esd          int        esd        alp        bet        sig        gam       FWHM\n"
       "  14352.18    2.48707    0.00015      6894.55      98.10      0.500      0.030     10.000      0.000      25.33\n",
       2, "a time-of-flight peak list (alp and bet columns)"},
      {"GSAS-II short row", "g.txt", gsasHeader + gsasRow + "   36.0851    2.48707    0.00015      6894.55\n", 3,
       "names 10 columns but this line has 4 fields"},
      {"GSAS-II block beyond the last", "g.txt", gsasHeader + gsasRow, 0, "--block 2: the file holds 1 peak list", secondBlock},
      {"pkslst not bracketed", "p.pkslst", "#GSAS-II PWDR peaks list file; do not add/delete items!\n27.4, True, 100, True\n", 2,
       "expected a peak as [position, flag, intensity, flag, ...]"},
      {"pkslst flag", "p.pkslst", "[27.4, yes, 100, True]\n", 1, "expected True or False as item 2, found 'yes'"},
      {"pkslst too few items", "p.pkslst", "[27.4, True]\n", 1, "expected pairs of a value and a True/False flag"},
      {"pkslst intensity", "p.pkslst", "[27.4, True, strong, True]\n", 1, "expected a number as the intensity (item 3)"},
      {"pkslst time of flight", "p.pkslst", "[14352.2, True, 100, True]\n", 1, "a time-of-flight peak file?"},
      {"cards: unknown keyword", "c.dat", "T\n27.4 100\n\nCHOICE=3, FOO=2,\nEND*\n", 4, "unknown keyword FOO"},
      {"cards: a keyword twice", "c.dat", "T\n27.4 100\n\nCHOICE=3, MERIT=5,\nMERIT=6, END*\n", 5,
       "MERIT is given a second time (first on line 4)"},
      {"cards: no END", "c.dat", "T\n27.4 100\n\nCHOICE=3,\n", 4, "End of file before END*"},
      {"cards: comma missing", "c.dat", "T\n27.4 100\n\nCHOICE=3 WAVE=1.54,\nEND*\n", 4,
       "the value of CHOICE, '3WAVE=1.54', is no number the cards take"},
      {"cards: empty statement", "c.dat", "T\n27.4 100\n\nCHOICE=3,, END*\n", 4, "an empty statement"},
      {"cards: value too long", "c.dat", "T\n27.4 100\n\nWAVE=1.5405981000000000, END*\n", 4,
       "the value of WAVE is longer than 15 characters"},
      {"cards: statement too long", "c.dat", "T\n27.4 100\n\nCHOICE=3 WAVE=1.5405981 MERIT=5, END*\n", 4,
       "the statement CHOICE=3WAVE=1.5405981MERIT=5 is longer than 26 characters"},
      {"cards: no =", "c.dat", "T\n27.4 100\n\nCHOICE3, END*\n", 4, "expected KEY=value, found CHOICE3"},
      {"cards among the lines", "c.dat", "T\n27.4 100\n36.1 45\nCHOICE=3,\nEND*\n", 4, "control cards among the observed lines"},
      {"cards the search refuses", "c.dat", "T\n27.4 100\n\nCHOICE=3, WAVE=0.0,\nEND*\n", 0, "WAVE must be above 0"},
      {"wavelength of 0", "p.txt", "# rutile\n#wavelength = 0\n27.4 100\n36.1 45\n", 2,
       "'0' is no wavelength of X-ray or neutron diffraction: expected 0.05 to 20 Å (correct the comment, or give "
       "the wavelength with --wave)"},
      {"wavelength with a decimal comma among points", "p.txt", "# wavelength = 1,5406\n27.4 100\n36.1 45\n", 1,
       "'1,5406' has a decimal comma, but the peak lines have decimal points: write 1.5406"},
      {"a good wavelength does not hide a bad one", "p.txt", "# wavelength = 1.5406\n# lambda2 = Cu?\n27.4 100\n36.1 45\n",
       2, "'Cu?' is no wavelength"},
      {"CSV wavelength in keV", "p.csv", "# lambda = 8.04 keV\n2theta,I\n27.4,100\n36.1,45\n", 1,
       "'8.04 keV' is an energy, not a wavelength"},
      {"CSV wavelength with a decimal comma among points", "p.csv", "# wavelength = 1,5406\n2theta,I\n27.4,100\n36.1,45\n",
       1, "'1,5406' has a decimal comma"},
      {"GSAS-II wavelength that is no number", "g.txt", "#PWDR x Peak List\n#wavelength = abc\n" + gsasHeader + gsasRow, 2,
       "'abc' is no wavelength"},
      {"GSAS-II wavelength in eV", "g.txt", "#PWDR x Peak List\n#wavelength = 8040 eV\n" + gsasHeader + gsasRow, 2,
       "is an energy"},
      {"negative intensity", "p.txt", "2theta I\n27.4 100\n36.1 -45\n", 3,
       "the intensity -45 is negative: expected a peak height or area of 0 or more"},
      {"CSV negative intensity", "p.csv", "2theta;I\n27,4;100\n36,1;-4,5\n", 3, "the intensity -4.5 is negative"},
      {"GSAS-II negative intensity", "g.txt", gsasHeader + gsasRow + "   36.0851    2.48707    0.00015     -6894.55     98.10    0.030    0.0004    0.022    0.0009    0.060\n",
       3, "the intensity -6894.55 is negative"},
      {"pkslst negative intensity", "p.pkslst", "[27.4, True, 100, True]\n[36.1, True, -1e6, True]\n", 2,
       "the intensity -1000000 is negative"},
      {"control characters of a refused line", "p.txt", "2theta I\n27.4 100\nx\x1b[2J\x07\n", 3,
       "found 'x\\x1b[2J\\x07'"},
  };
  for (const Case& c : cases) {
    // Names the row in each failure below, as the table runs through a single test.
    SCOPED_TRACE(c.name);
    // EXPECT_THROW would show only that something was thrown. Catching the error gives access to
    // its file, line and reason, which are the point of the test.
    try {
      readPeakListFrom(c.file, linesOf(c.text), c.options);
      // Reached when the malformed text was accepted. The failure does not end the test, so the
      // remaining rows still run.
      ADD_FAILURE() << "read";
    } catch (const InputError& error) {
      // The name comes back as it was passed in, though no such file exists on disk.
      EXPECT_EQ(error.file(), c.file);
      // Must match exactly, since a message that points at a neighbouring line would mislead. The
      // full message is printed if it does not.
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
    }
  }
}

// Each block of a GSAS-II export has its own wavelength line: an unusable
// one refuses its block, at its line, and is never taken for its name.
TEST(PeakListRefusals, AnUnusableWavelengthRefusesItsOwnGsas2BlockOnly) {
  const std::string text = "#PWDR a Peak List\n#wavelength =   1.540560\n" + gsasHeader + gsasRow +
                           "#PWDR b Peak List\n#wavelength =   Mo?\n" + gsasHeader + gsasRow;
  // With no block given the first one is read, and the fault in the second must not refuse it.
  const PeakList first = readPeakListFrom("g.txt", linesOf(text), {});
  EXPECT_EQ(first.wavelength, 1.54056);
  // The title is the block's own #PWDR line without its #. The wavelength line that follows must
  // not replace it.
  EXPECT_EQ(first.title, "PWDR a Peak List");
  ReadOptions second;
  // Blocks count from 1, so this selects the one with the wavelength "Mo?".
  second.block = 2;
  try {
    readPeakListFrom("g.txt", linesOf(text), second);
    ADD_FAILURE() << "read";
  } catch (const InputError& error) {
    // The line is counted from the start of the file. Counted within the block it would be 2.
    EXPECT_EQ(error.line(), 6);
    EXPECT_NE(error.reason().find("'Mo?' is no wavelength"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace kavri::input
