// Peak tables as vendor software exports them (HighScore, Jade) and files saved as UTF-16, read as peak lists.
#include <gtest/gtest.h>

#include <string>

#include "input/peak_list_file.h"
#include "input/text_encoding.h"

namespace kavri::input {
namespace {

// Reads peak-list fixtures of one rutile pattern in several export formats and encodings, and
// expects the same peaks from each. The cases differ in format name, wavelength, first intensity
// and source line; the peak count and the end positions are shared. A second group feeds short
// byte strings straight to the UTF-8 conversion.
std::string fixture(const std::string& name) { return std::string(KAVRI_TEST_DATA) + "/peak-lists/" + name; }

TEST(VendorPeakTables, EachGivesTheRutilePeaks) {
  struct Case {
    const char* file;
    const char* format;
    double wavelength;
    double firstIntensity;
    int firstLine;
  };
  const Case cases[] = {
      {"rutile-highscore.txt", "tab-table", 1.5405981, 1543.21, 2},     // Height [cts], the first intensity
      {"rutile-highscore-de.txt", "tab-table", 1.5405981, 1543.21, 2},  // decimal commas
      {"rutile-jade.txt", "plain", 1.54056, 1543, 5},                   // ';' comments, the wavelength in one
      {"rutile-utf16.txt", "plain", 1.54056, 100, 4},
      {"rutile-utf16be.txt", "plain", 1.54056, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PeakList list = readPeakList(fixture(c.file), {});
    EXPECT_EQ(list.format, c.format);
    // Stops this test on a wrong count, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(list.peaks.size(), 10u);
    EXPECT_EQ(list.unit, PositionUnit::twoTheta);
    EXPECT_DOUBLE_EQ(list.wavelength, c.wavelength);
    EXPECT_NEAR(list.peaks.front().position, 27.446, 1e-9);
    EXPECT_NEAR(list.peaks.back().position, 69.010, 1e-9);
    // The intensity is optional and must hold a value before it is dereferenced.
    ASSERT_TRUE(list.peaks.front().intensity.has_value());
    EXPECT_DOUBLE_EQ(*list.peaks.front().intensity, c.firstIntensity);
    EXPECT_EQ(list.peaks.front().sourceLine, c.firstLine);
  }
}

TEST(VendorPeakTables, JadeCommentsGiveTheTitle) {
  const PeakList list = readPeakList(fixture("rutile-jade.txt"), {});
  EXPECT_NE(list.title.find("Peak Search Report"), std::string::npos) << list.title;
}

TEST(TextEncoding, Utf16AndMarksBecomePlainUtf8) {
  // The explicit lengths keep the zero bytes, at which a plain C string would end. The literals
  // are split so that a following digit is not read into the escape before it.
  EXPECT_EQ(utf8TextOf(std::string("\xff\xfe" "2\0\xb8\x03\n\0", 8)), "2\xce\xb8\n");       // 2θ, little-endian
  EXPECT_EQ(utf8TextOf(std::string("\xfe\xff\0" "2\x03\xb8", 6)), "2\xce\xb8");             // big-endian
  EXPECT_EQ(utf8TextOf(std::string("2\0" "7\0.\0", 6)), "27.");                             // no mark
  EXPECT_EQ(utf8TextOf("\xef\xbb\xbf" "27.4"), "27.4");
  // D83D DC00 gives 10000 + (3D << 10) + 0 = 1F400 in hex, four bytes in UTF-8.
  EXPECT_EQ(utf8TextOf(std::string("\xff\xfe\x3d\xd8\x00\xdc", 6)), "\xf0\x9f\x90\x80");   // a surrogate pair
  // A low surrogate with no high one before it becomes U+FFFD, and the letter after it is still
  // read.
  EXPECT_EQ(utf8TextOf(std::string("\xff\xfe\x00\xdc" "A\0", 6)), "\xef\xbf\xbd" "A");     // a lone surrogate
  EXPECT_EQ(utf8TextOf("27.446 100"), "27.446 100");
}

}  // namespace
}  // namespace kavri::input
