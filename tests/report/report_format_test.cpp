// Rendering of the field notation: every edge case of the notation in one table.
#include "report/report_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavri {
namespace {

// Renders small formats with given values and compares the resulting lines with exact text. Each
// row is independent: renderFormat gets the format and its values and returns the finished lines,
// so no stream or channel is involved. The rows cover number fields, blanks and literals, slashes,
// repeat counts, and what happens when there are fewer or more values than fields.
struct FormatCase {
  const char* name;
  const char* format;
  // A value may be an integer, a real or a text, and the order must follow the fields that take
  // them.
  std::vector<FormatValue> values;
  // One string stands for one line, and an empty string is an empty line. Four slashes around one
  // literal therefore give five entries.
  std::vector<std::string> expected;
};

TEST(ReportFormat, RendersTheFieldNotation) {
  const std::vector<FormatCase> cases = {
      {"I3 too narrow", "I3", {1000}, {"***"}},
      {"I5 negative", "I5", {-12}, {"  -12"}},
      {"F9.6 half", "F9.6", {0.5f}, {"  .500000"}},
      {"F9.6 small", "F9.6", {0.012345f}, {"  .012345"}},
      {"F8.6 negative half", "F8.6", {-0.5f}, {"-.500000"}},
      {"F9.6 zero", "F9.6", {0.0f}, {"  .000000"}},
      {"F10.6 four integer digits", "F10.6", {1234.5f}, {"**********"}},
      {"F5.1 of 25", "F5.1", {25.0f}, {" 25.0"}},
      {"F6.0 of 2000", "F6.0", {2000.0f}, {" 2000."}},
      {"F5.0 of 12", "F5.0", {12.0f}, {"  12."}},
      {"F4.0 below one", "F4.0", {0.3f}, {"  0."}},
      {"F7.3 rounds", "F7.3", {7.70299f}, {"  7.703"}},
      {"exact tie rounds away from zero", "F5.0", {2.5f}, {"   3."}},
      {"exact tie below one", "F5.2", {0.125f}, {"  .13"}},
      {"negative exact tie", "F5.0", {-0.5f}, {"  -1."}},
      {"tie carries into a new digit", "F5.0", {9.5f}, {"  10."}},
      {"no tie: 9.95 is stored below it", "F6.1", {9.95f}, {"   9.9"}},
      {"half volume of an odd limit", "F6.0", {1000.5f}, {" 1001."}},
      {"negative zero after rounding", "F6.2", {-0.001f}, {"   .00"}},
      {"literal and blanks", R"(" A=" 2X I2)", {7}, {" A=   7"}},
      {"values run out: literals up to the next field",
       R"(" A=" F9.5 " B=" F9.5)",
       {1.5f},
       {" A=  1.50000 B="}},
      {"no values: literals only", R"(" Stop limits")", {}, {" Stop limits"}},
      {"slash ends a line", R"(" a" / " b")", {}, {" a", " b"}},
      {"leading and trailing slashes give empty lines", R"(/ / " Cycle results" / /)", {},
       {"", "", " Cycle results", "", ""}},
      {"repeat counts", "3I5", {1, 2, 3}, {"    1    2    3"}},
      {"repeated reals", "2F10.6", {0.25f, 0.125f}, {"   .250000   .125000"}},
      {"format reused for more values", R"(" X=" I3)", {1, 2, 3}, {" X=  1", " X=  2", " X=  3"}},
      {"A field at full length", R"(A)", {"  title  "}, {"  title  "}},
      {"commas separate items", R"(" N=",I2,1X,"end")", {5}, {" N= 5 end"}},
      {"nX blanks", "10X I1", {4}, {"          4"}},
      {"trailing M-test lines", R"(" M-test=" I5 " unindexed in the test=" I5 / /)", {12, 0},
       {" M-test=   12 unindexed in the test=    0", "", ""}},
      {"infinite real gives asterisks", "F6.2", {1.0f / 0.0f}, {"******"}},
  };
  for (const FormatCase& c : cases) {
    // Whole vectors are compared, so a missing blank or an extra line fails the row. With three
    // values for one I3 field the format starts again twice and must give three lines. The name
    // tells which row failed, and the loop goes on after a failure.
    EXPECT_EQ(renderFormat(c.format, c.values), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace kavri
