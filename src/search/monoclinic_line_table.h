// The test lines prepared once for many monoclinic screening counts.
#pragma once

#include "core/observed_pattern.h"
#include "search/indexed_line_count.h"

namespace kavri {

// The test lines in ascending order (the count asks how many lines are
// matched, not which, so they may be reordered) and, per bucket of values
// (c >> shift), the first line that can match a value in that bucket.
struct MonoclinicLineTable {
  static constexpr int maxBuckets = 512;
  int value[maxTestLines + 1] = {};  // 1-based, ascending
  int count = 0;
  int limit = 0;  // sstScaledLimit
  int tolerance1 = 0;
  int tolerance2 = 0;
  int scaledSsqtl = 0;
  int shift = 0;
  int firstLine[maxBuckets] = {};
  // The value of that line, or noLine: far above every value and tolerance.
  static constexpr int noLine = 1 << 30;
  int firstValue[maxBuckets] = {};
};

// The lines, limit and tolerances must not change while the table is used.
void prepareMonoclinicLineTable(const ScaledTestLines& lines, MonoclinicLineTable& table);

// The same count as countIndexedLinesMonoclinic on the lines of the table.
int countIndexedLinesMonoclinic(const MonoclinicLineTable& table, float X, float Y, float Z,
                                float U);

}  // namespace kavri
