// The list of base-line sets of the general monoclinic test.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

#include "search/monoclinic_base_sets.h"

namespace kavri {
namespace {

// One run through the list: the two settings passed to every call, the base lines expected from
// each call in turn, and the text written along the way.
struct SetListCase {
  const char* name;
  int SELECT;
  int MONOSET;
  std::vector<std::array<int, 4>> sets;
  // Covers the whole run, one line for each set from the fourth on, since the first three are not
  // announced. A null pointer skips the text check, while an empty string demands that nothing was
  // written.
  const char* announced;  // long output
};

TEST(MonoclinicBaseSets, DeliversTheSetsInOrderAndEndsWithPositionZero) {
  // SELECT replaces the leading line of sets 1 to 3 only: with SELECT 8 the fourth set is still 1
  // 3 4 5.
  const std::vector<SetListCase> cases = {
      {"three sets without MONOSET", 0, 0, {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}}, ""},
      {"MONOSET 5 adds sets 4 and 5",
       0,
       5,
       {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}, {1, 2, 3, 6}},
       " Selected base lines=  1  3  4  5\n Selected base lines=  1  2  3  6\n"},
      {"MONOSET 7 gives all seven",
       0,
       7,
       {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}, {1, 2, 3, 6}, {2, 3, 4, 5},
        {1, 2, 3, 7}},
       " Selected base lines=  1  3  4  5\n Selected base lines=  1  2  3  6\n"
       " Selected base lines=  2  3  4  5\n Selected base lines=  1  2  3  7\n"},
      {"MONOSET above 7 stops after set 7",
       0,
       9,
       {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}, {1, 2, 3, 6}, {2, 3, 4, 5},
        {1, 2, 3, 7}},
       nullptr},
      {"SELECT above 5 leads sets 1 to 3",
       8,
       4,
       {{8, 1, 2, 3}, {8, 1, 2, 4}, {8, 1, 3, 4}, {1, 3, 4, 5}},
       " Selected base lines=  1  3  4  5\n"},
      {"SELECT 5 is not a selection", 5, 0, {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}}, ""},
  };
  for (const SetListCase& c : cases) {
    std::istringstream keyboard;
    std::ostringstream console, longOutput, condensed;
    ReportStreams report(keyboard, console);
    report.attachLongOutput(longOutput);
    report.attachCondensed(condensed);
    // The base lines are in elements 1 to 4; element 0 is not compared.
    int lines[5] = {};
    // Position 1 asks for the first set. The calls advance it themselves, so it must be carried
    // unchanged from one call to the next.
    int position = 1;
    for (const std::array<int, 4>& expected : c.sets) {
      nextMonoclinicBaseSet(lines, position, c.SELECT, c.MONOSET, report);
      ASSERT_GT(position, 0) << c.name;
      EXPECT_EQ((std::array<int, 4>{lines[1], lines[2], lines[3], lines[4]}), expected) << c.name;
    }
    // One call more than there are sets: only this one may set the position to 0, as the check in
    // the loop requires it to stay positive until then.
    nextMonoclinicBaseSet(lines, position, c.SELECT, c.MONOSET, report);
    EXPECT_EQ(position, 0) << c.name;
    if (c.announced != nullptr) {
      // The long and condensed outputs must receive identical text.
      EXPECT_EQ(longOutput.str(), c.announced) << c.name;
      EXPECT_EQ(condensed.str(), c.announced) << c.name;
    }
    report.closeAll();
  }
}

}  // namespace
}  // namespace kavri
