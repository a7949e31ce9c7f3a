// The test lines prepared once for many monoclinic screening counts.
#pragma once

#include "core/observed_pattern.h"
#include "search/indexed_line_count.h"

namespace kavri {

// The test lines in ascending order (the count asks how many lines are
// matched, not which, so they may be reordered) and, per bucket of values,
// the tolerance and the first line that can match a value in the bucket.
struct MonoclinicLineTable {
  static constexpr int maxBuckets = 512;
  int value[maxTestLines + 1] = {};  // 1-based, ascending
  int count = 0;
  int limit = 0;  // sstScaledLimit
  int tolerance1 = 0;
  int tolerance2 = 0;
  int scaledSsqtl = 0;
  // The bucket of a value c from −offset up to the limit is (c + offset) >> shift;
  // the offset puts the scaled SSQTL on a bucket boundary, so each bucket has
  // one tolerance.
  int shift = 0;
  int offset = 0;
  int bucketCount = 0;
  // Buckets 0 to bucketCount − 1, filled by prepareMonoclinicLineTable.
  int tolerance[maxBuckets];
  int firstLine[maxBuckets];
  // A value at or below this matches no line (the first line minus the tolerance).
  int lowestMatch[maxBuckets];
};

// The lines, limit and tolerances must not change while the table is used.
void prepareMonoclinicLineTable(const ScaledTestLines& lines, MonoclinicLineTable& table);

// The same count as countIndexedLinesMonoclinic on the lines of the table.
int countIndexedLinesMonoclinic(const MonoclinicLineTable& table, float X, float Y, float Z,
                                float U);

}  // namespace kavri
