// The short list of base-line sets of the general orthorhombic test.
#include "search/orthorhombic_base_sets.h"

namespace kavri {

namespace {

// The first lines are the most reliable and the likeliest to have low
// indices, so the sets stay among lines 1 to 6.
constexpr int freeSetCount = 6;
constexpr int freeSets[freeSetCount + 1][3] = {
    {0, 0, 0}, {1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {2, 3, 4}, {1, 2, 6}};

// A selected line is paired with each two of lines 1 to 3.
constexpr int selectedSetCount = 3;
constexpr int selectedPartners[selectedSetCount + 1][2] = {{0, 0}, {1, 2}, {1, 3}, {2, 3}};

}  // namespace

bool nextOrthorhombicBaseSet(int (&baseLines)[5], int& position, int SELECT) {
  const int setCount = SELECT == 0 ? freeSetCount : selectedSetCount;
  if (position < 1 || position > setCount) {
    position = 0;
    return false;
  }
  if (SELECT == 0) {
    baseLines[1] = freeSets[position][0];
    baseLines[2] = freeSets[position][1];
    baseLines[3] = freeSets[position][2];
  } else {
    baseLines[1] = SELECT;
    baseLines[2] = selectedPartners[position][0];
    baseLines[3] = selectedPartners[position][1];
  }
  ++position;
  return true;
}

bool orthorhombicSelectIsValid(int SELECT, int observedLineCount) {
  return SELECT == 0 || (SELECT >= 1 && SELECT <= observedLineCount);
}

}  // namespace kavri
