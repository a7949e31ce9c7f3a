// The base-line sets of the general monoclinic test, in the order they are tried.
#include "search/monoclinic_base_sets.h"

namespace kavri {

namespace {

// Sets 1..7 (slot 0 unused). The first three cover the usual case that the
// first four or five lines have small indices; the later ones drop one of
// the first lines in case it is an impurity or badly measured.
constexpr int standardSets[monoclinicBaseSetCount + 1][4] = {
    {0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5},
    {1, 2, 3, 6}, {2, 3, 4, 5}, {1, 2, 3, 7}};

// With a selected line, sets 1..3 pair it with three of the first four lines.
constexpr int selectedSetRest[4][3] = {{0, 0, 0}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}};

}  // namespace

void nextMonoclinicBaseSet(int (&baseLines)[5], int& baseSetPosition, int SELECT, int MONOSET,
                           ReportStreams& report) {
  const int k = baseSetPosition;
  if (k < 1 || k > monoclinicBaseSetCount || (k > 3 && k > MONOSET)) {
    baseSetPosition = 0;
    return;
  }
  if (k <= 3 && SELECT > 5) {
    baseLines[1] = SELECT;
    for (int i = 0; i < 3; ++i) baseLines[i + 2] = selectedSetRest[k][i];
  } else {
    for (int i = 0; i < 4; ++i) baseLines[i + 1] = standardSets[k][i];
  }
  baseSetPosition = k + 1;
  if (k > 3) {
    report.write({Channel::longOutput, Channel::condensed}, R"(" Selected base lines=" 4I3)",
                 baseLines[1], baseLines[2], baseLines[3], baseLines[4]);
  }
}

}  // namespace kavri
