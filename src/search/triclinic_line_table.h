// Which test lines a calculated sin²θ of a triclinic trial accounts for,
// found by one table lookup per value. Hot path: the triclinic count looks up
// every reflection of every trial cell here.
#pragma once

#include "core/context.h"
#include "core/test_line_tables.h"

namespace kavri {

// sst is 1-based; countBound = sst(N) + D1 + D2 (the bound of the full count).
void prepareTriclinicLineTable(const float* sst, int N, float D1, float D2, float SSQTL,
                               float countBound, TriclinicLineTable& table);

// The search state's table for the test lines, tolerances and count bound of
// the current stage, built again only when they have changed.
const TriclinicLineTable& triclinicLineTableOf(Context& ctx);

// The bucket of a value from lowest up to the count bound.
inline int triclinicBucket(const TriclinicLineTable& t, float Qc) {
  const int b = static_cast<int>((Qc - t.lowest) * t.bucketsPerUnit);
  return b < TriclinicLineTable::bucketCount - 1 ? b : TriclinicLineTable::bucketCount - 1;
}

// The lines a value flags, for lowest <= Qc <= count bound.
[[gnu::always_inline]] inline unsigned triclinicLinesOf(const TriclinicLineTable& t, float Qc,
                                                        int bucket) {
  const unsigned lines = t.bucketLines[bucket];
  if ((lines & 1u) == 0) return lines;
  int s = t.bucketSegment[bucket];
  while (!(Qc < t.segmentStart[s + 1])) ++s;
  return t.segmentLines[s];
}

// Whether sst(1) .. sst(N) never fall (a NaN counts as falling).
bool linesAscend(const float* sst, int N);

// The lines a value flags, read line by line as the count's scan does.
unsigned triclinicLinesByScan(const TriclinicLineTable& t, float Qc);

}  // namespace kavri
