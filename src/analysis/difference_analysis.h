// Difference analysis of the first lines after an unsuccessful monoclinic stage.
#pragma once

#include "core/context.h"
#include "core/observed_pattern.h"

namespace kavri {

constexpr int maxDifferenceEntries = maxTestLines * (maxTestLines + 1) / 2;

// Every scaled test value and every difference of two of them (entries
// 1..count, slot 0 unused), with the number of other entries that lie near
// one of its integer multiples.
struct DifferenceTable {
  int count = 0;
  int value[maxDifferenceEntries + 1] = {};
  int multiplicity[maxDifferenceEntries + 1] = {};
};

// Fills the table from sstScaled(1..n): for i = n down to 2 the value i and
// then its differences to the lines below it, down to line 1; value 1 last.
void buildDifferenceTable(DifferenceTable& table, const int* sstScaled, int n);

// Counts, for every entry X, the other entries Y ≥ X that lie within
// min(X/16, d2Scaled) of a multiple of X. An entry of 0 or less (equal
// observed values) divides nothing and gets multiplicity 0.
void countMultiplicities(DifferenceTable& table, int d2Scaled);

// Writes the analysis of the first n test lines (at most maxTestLines) to the long output file and
// its closing remark to the condensed output file.
void differenceAnalysis(Context& ctx, int n);

}  // namespace kavri
