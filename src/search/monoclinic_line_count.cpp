// The monoclinic screening count, all in scaled integers. Hot path.
#include "search/monoclinic_line_table.h"

#include <bit>

#include "core/observed_pattern.h"
#include "search/indexed_line_count.h"

namespace kavri {

namespace {

// Largest n >= 0 with n² <= limit / coefficient.
int largestIndex(int limit, int coefficient) {
  const int bound = limit / coefficient;
  int n = 0;
  while ((n + 1) * (n + 1) <= bound) ++n;
  return n;
}

// INT(100000·c), held at cap + 1: a coefficient beyond the line limit leaves
// its index at 0 either way, and a large trial coefficient (from index limits
// of several units) stays inside int.
int truncatedScaled(float coefficient, int cap) {
  const float scaled = 100000.0f * coefficient;
  if (!(scaled < static_cast<float>(cap + 1))) return cap + 1;
  return static_cast<int>(scaled);
}

static_assert(maxTestLines < 32, "one flag bit per test line");

// Flags every test line strictly closer than the tolerance to the value c
// (c <= limit): value − c < tolerance and c − value < tolerance. In ascending
// order, the first condition fails from some line on.
void flagMatches(const MonoclinicLineTable& t, int c, unsigned& flags) {
  const int tolerance = c < t.scaledSsqtl ? t.tolerance1 : t.tolerance2;
  for (int i = t.firstLine[c < 0 ? 0 : c >> t.shift]; i <= t.count; ++i) {
    const int difference = t.value[i] - c;
    if (!(difference < tolerance)) break;
    if (-difference < tolerance) flags |= 1u << i;
  }
}

}  // namespace

void prepareMonoclinicLineTable(const ScaledTestLines& lines, MonoclinicLineTable& t) {
  // The scaled test lines have room for maxTestLines.
  t.count = lines.count < maxTestLines ? lines.count : maxTestLines;
  t.limit = lines.limit;
  t.tolerance1 = lines.d1Scaled;
  t.tolerance2 = lines.d2Scaled;
  t.scaledSsqtl = lines.scaledSsqtl;
  // Insertion sort: the lines come in ascending, so this is one pass.
  for (int i = 1; i <= t.count; ++i) {
    const int v = lines.sstScaled[i];
    int j = i - 1;
    while (j >= 1 && t.value[j] > v) {
      t.value[j + 1] = t.value[j];
      --j;
    }
    t.value[j + 1] = v;
  }
  // Values up to the limit fall into at most maxBuckets buckets. A line at or
  // below bucketStart − tolerance lies a tolerance or more below every value
  // of the bucket (whichever tolerance applies), so it cannot match one.
  t.shift = 0;
  while ((t.limit >> t.shift) >= MonoclinicLineTable::maxBuckets) ++t.shift;
  const int lastBucket = t.limit < 0 ? 0 : t.limit >> t.shift;
  const int widest = t.tolerance1 > t.tolerance2 ? t.tolerance1 : t.tolerance2;
  int i = 1;
  for (int bucket = 0; bucket <= lastBucket; ++bucket) {
    const int reach = (bucket << t.shift) - widest;
    while (i <= t.count && t.value[i] <= reach) ++i;
    t.firstLine[bucket] = i;
  }
}

int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  MonoclinicLineTable table;
  prepareMonoclinicLineTable(lines, table);
  return countIndexedLinesMonoclinic(table, X, Y, Z, U);
}

// Reflections k >= 0, l >= 0, h from -hMax to hMax (negative only for l != 0,
// since (h0l) and (-h0l) differ only through the h·l term). The coefficients
// are truncated, not rounded, when scaled.
int countIndexedLinesMonoclinic(const MonoclinicLineTable& table, float X, float Y, float Z,
                                float U) {
  const int a = truncatedScaled(X, table.limit);
  const int b = truncatedScaled(Y, table.limit);
  const int c3 = truncatedScaled(Z, table.limit);
  // The solver keeps U² <= 4·X·Z, so u is at most 2·(limit + 1) whenever
  // h·l can be non-zero (a and c3 both within the limit).
  const int u = truncatedScaled(U, 2 * table.limit + 1);
  // A diagonal coefficient that truncates to zero (an edge of hundreds of Å)
  // would leave its index unbounded; such a form indexes nothing.
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;

  const int limit = table.limit;
  const int hMax = largestIndex(limit, a);
  const int kMax = largestIndex(limit, b);
  const int lMax = largestIndex(limit, c3);

  const int lineCount = table.count;
  if (lineCount <= 0) return 0;
  unsigned flags = 0;  // bit i for line i
  const unsigned allFlags = ((1u << lineCount) - 1u) << 1;
  for (int k = 0; k <= kMax; ++k) {
    const int kPart = k * k * b;
    for (int l = 0; l <= lMax; ++l) {
      const int klPart = kPart + l * l * c3;
      for (int h = 0; h <= hMax; ++h) {
        const int hPart = h * h * a;
        if (h == 0) {
          if (k == 0 && l == 0) continue;
          if (klPart <= limit) flagMatches(table, klPart, flags);
          continue;
        }
        const int cross = h * l * u;
        const int plus = klPart + hPart + cross;
        if (plus <= limit) flagMatches(table, plus, flags);
        if (l != 0) {
          const int minus = klPart + hPart - cross;
          if (minus <= limit) flagMatches(table, minus, flags);
        }
      }
      // Every line matched: no further reflection can change the count.
      if (flags == allFlags) return lineCount;
    }
  }
  return std::popcount(flags);
}

}  // namespace kavri
