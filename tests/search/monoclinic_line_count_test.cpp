// The monoclinic screening count on hand-made forms.
#include <gtest/gtest.h>

#include <vector>

#include "search/indexed_line_count.h"

namespace kavri {
namespace {

struct CountCase {
  const char* name;
  float X, Y, Z, U;
  std::vector<int> lines;  // scaled test lines, ascending
  int expected;
};

int count(const CountCase& c) {
  int scaled[21] = {};
  for (size_t i = 0; i < c.lines.size(); ++i) scaled[i + 1] = c.lines[i];
  const int n = static_cast<int>(c.lines.size());
  // d1 20 below 5000, d2 40 from there on.
  const ScaledTestLines lines{scaled, n, scaled[n] + 60, 20, 40, 5000};
  return countIndexedLinesMonoclinic(lines, c.X, c.Y, c.Z, c.U);
}

TEST(MonoclinicLineCount, CountsTestLinesOfHandMadeForms) {
  // Scaled 1000, 2000, 3000, 500: (100)=1000, (010)=2000, (-101)=3500, (101)=4500.
  const std::vector<CountCase> cases = {
      {"every line indexed", 0.01f, 0.02f, 0.03f, 0.005f, {1000, 2000, 3500, 4500}, 4},
      {"unindexed line left out", 0.01f, 0.02f, 0.03f, 0.005f, {1000, 2000, 2600, 4500}, 3},
      {"exactly the tolerance away is not a match", 0.01f, 0.5f, 0.5f, 0.0f, {1020}, 0},
      {"just inside the tolerance", 0.01f, 0.5f, 0.5f, 0.0f, {1019}, 1},
      {"U = 0 gives (101) and (-101) the same value", 0.01f, 0.02f, 0.03f, 0.0f, {3500, 4500}, 0},
      {"U = 0, the common value", 0.01f, 0.02f, 0.03f, 0.0f, {4000}, 1},
      {"negative U swaps (101) and (-101)", 0.01f, 0.02f, 0.03f, -0.005f, {3500, 4500}, 2},
      // 0.0123456 truncates to 1234; rounding would give 1235, 20 away from 1215.
      {"coefficients are truncated", 0.0123456f, 0.5f, 0.5f, 0.0f, {1215}, 1},
      {"wider tolerance from the scaled SSQTL on", 0.06f, 0.5f, 0.5f, 0.0f, {6030}, 1},
      {"narrow tolerance below it", 0.04f, 0.5f, 0.5f, 0.0f, {4030}, 0},
      {"higher orders reach up to the limit", 0.01f, 0.5f, 0.5f, 0.0f, {4000, 9000, 16000}, 3},
      {"a coefficient that scales to zero indexes nothing", 0.000001f, 0.02f, 0.03f, 0.0f,
       {2000}, 0},
  };
  for (const CountCase& c : cases) EXPECT_EQ(count(c), c.expected) << c.name;
}

}  // namespace
}  // namespace kavri
