// Which test lines a calculated sin²θ of a triclinic trial accounts for,
// found by one table lookup per value. Hot path: the triclinic count looks up
// every reflection of every trial cell here.
#pragma once

#include "core/observed_pattern.h"

namespace kavri {

// Line i is flagged by a value Qc when −t <= sst(i) − Qc <= t in single
// precision, t = D1 below SSQTL and D2 from there on. The rounded difference
// never rises as Qc grows, so the values that flag the line form one run of
// floats per tolerance; the ends of these runs and SSQTL cut the float axis
// into segments whose values all flag the same lines. Buckets of equal width
// over [lowest end, count bound] map a value to its segment, and a bucket
// that holds an end knows the first segment it meets.
struct TriclinicLineTable {
  static constexpr int maxLines = 31;  // line i is bit i; bit 0 marks a bucket holding an end
  static constexpr int maxEnds = 4 * maxLines + 1;
  static constexpr int bucketCount = 2048;

  bool usable = false;  // ascending lines, at most maxLines, a count bound above the lowest end
  const float* sst = nullptr;  // the lines as given (for a count without the table)
  int lineCount = 0;
  float value[maxLines + 1] = {};  // sst, 1-based
  float D1 = 0.0f, D2 = 0.0f, SSQTL = 0.0f;
  float countBound = 0.0f;

  int segmentCount = 0;
  float segmentStart[maxEnds + 2] = {};  // [0] is −∞, [segmentCount] is +∞
  unsigned segmentLines[maxEnds + 1] = {};

  float lowest = 0.0f;         // start of segment 1: below it no line is flagged
  float bucketsPerUnit = 0.0f;
  unsigned bucketLines[bucketCount] = {};  // the lines, or bit 0 for a bucket holding an end
  short bucketSegment[bucketCount] = {};   // for those: the first segment the bucket meets
};

// sst is 1-based; countBound = sst(N) + D1 + D2 (the bound of the full count).
void prepareTriclinicLineTable(const float* sst, int N, float D1, float D2, float SSQTL,
                               float countBound, TriclinicLineTable& table);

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

// The lines a value flags, read line by line as the count's scan does.
unsigned triclinicLinesByScan(const TriclinicLineTable& t, float Qc);

}  // namespace kavri
