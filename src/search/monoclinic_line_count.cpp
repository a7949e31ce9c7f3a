// The monoclinic screening count, all in scaled integers. Hot path.
#include "search/monoclinic_line_table.h"

#include <bit>
#include <cmath>

#include "core/observed_pattern.h"
#include "search/indexed_line_count.h"

namespace kavri {

namespace {

// Largest n >= 0 with n² <= limit / coefficient: the float square root,
// corrected in integers (it can be off by one either way).
int largestIndex(int limit, int coefficient) {
  const int bound = limit / coefficient;
  if (bound <= 0) return 0;
  int n = static_cast<int>(std::sqrt(static_cast<float>(bound)));
  while (n > 0 && n * n > bound) --n;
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

// Flags every test line strictly closer than the tolerance to the value c:
// value − c < tolerance and c − value < tolerance, scanning from line first
// on. In ascending order, the first condition fails from some line on.
void flagMatchesFrom(const MonoclinicLineTable& t, int c, int first, int tolerance,
                     unsigned& flags) {
  for (int i = first; i <= t.count; ++i) {
    const int difference = t.value[i] - c;
    if (!(difference < tolerance)) break;
    if (-difference < tolerance) flags |= 1u << i;
  }
}

// The same for a value c up to the limit, from the first line its bucket can
// reach. Forced inline: it runs for every reflection of every screened form.
[[gnu::always_inline]] inline void flagMatches(const MonoclinicLineTable& t, int c,
                                               unsigned& flags) {
  const unsigned bucket = static_cast<unsigned>(c + t.offset) >> t.shift;
  if (bucket >= static_cast<unsigned>(t.bucketCount)) {
    // Below the first bucket: only a form far from a real cell gives such a value.
    const int tolerance = c < t.scaledSsqtl ? t.tolerance1 : t.tolerance2;
    flagMatchesFrom(t, c, 1, tolerance, flags);
    return;
  }
  // Most values match no line: the bucket's first line settles that.
  if (c <= t.lowestMatch[bucket]) return;
  flagMatchesFrom(t, c, t.firstLine[bucket], t.tolerance[bucket], flags);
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
  // Buckets of 2^shift values, enough for the values up to the limit with
  // any offset below the bucket width.
  t.shift = 0;
  while ((t.limit >> t.shift) + 1 >= MonoclinicLineTable::maxBuckets) ++t.shift;
  const int width = 1 << t.shift;
  t.offset = (width - (t.scaledSsqtl & (width - 1))) & (width - 1);
  t.bucketCount = t.limit < 0 ? 0 : ((t.limit + t.offset) >> t.shift) + 1;
  // A line at or below the bucket's smallest value minus the tolerance lies
  // a tolerance or more below every value of the bucket: it cannot match one.
  // With one tolerance that bound rises from bucket to bucket, so the first
  // line only moves on; it starts again where the tolerance changes.
  constexpr int noLine = 1 << 30;  // far above every value and tolerance
  int i = 1;
  for (int bucket = 0; bucket < t.bucketCount; ++bucket) {
    const int start = (bucket << t.shift) - t.offset;
    const int tolerance = start < t.scaledSsqtl ? t.tolerance1 : t.tolerance2;
    if (bucket > 0 && tolerance != t.tolerance[bucket - 1]) i = 1;
    while (i <= t.count && t.value[i] <= start - tolerance) ++i;
    t.tolerance[bucket] = tolerance;
    t.firstLine[bucket] = i;
    t.lowestMatch[bucket] = (i <= t.count ? t.value[i] : noLine) - tolerance;
  }
}

int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  MonoclinicLineTable table;
  prepareMonoclinicLineTable(lines, table);
  return countIndexedLinesMonoclinic(table, X, Y, Z, U);
}

namespace {

struct ScaledForm {
  int a, b, c3, u;  // the scaled X, Y, Z, U
  int hMax, kMax, lMax;
  int limit;
};

// Every reflection in turn, k slowest, then l, then h (0, then ±1, ±2, ...
// for l != 0). Returns the flags.
unsigned flagEveryReflection(const MonoclinicLineTable& table, const ScaledForm& f) {
  const unsigned allFlags = ((1u << table.count) - 1u) << 1;
  unsigned flags = 0;
  for (int k = 0; k <= f.kMax; ++k) {
    const int kPart = k * k * f.b;
    for (int l = 0; l <= f.lMax; ++l) {
      const int klPart = kPart + l * l * f.c3;
      for (int h = 0; h <= f.hMax; ++h) {
        const int hPart = h * h * f.a;
        if (h == 0) {
          if (k == 0 && l == 0) continue;
          if (klPart <= f.limit) flagMatches(table, klPart, flags);
          continue;
        }
        const int cross = h * l * f.u;
        const int plus = klPart + hPart + cross;
        if (plus <= f.limit) flagMatches(table, plus, flags);
        if (l != 0) {
          const int minus = klPart + hPart - cross;
          if (minus <= f.limit) flagMatches(table, minus, flags);
        }
      }
      // Every line matched: no further reflection can change the count.
      if (flags == allFlags) return flags;
    }
  }
  return flags;
}

// The values l²·c3 + h²·a ± h·l·u of the (h 0 l) reflections that do not
// exceed the limit; (0 0 0) left out. A reflection (h k l) has the value
// k²·b plus that of (h 0 l), so the list serves every k.
struct ZoneValues {
  static constexpr int capacity = 512;
  int value[capacity];
  int count;
};

// Returns false when the form may have more such reflections than there is room for.
bool listZoneValues(const ScaledForm& f, ZoneValues& zone) {
  // At most 2·hMax + 1 values per l.
  if (f.hMax >= ZoneValues::capacity || f.lMax >= ZoneValues::capacity) return false;
  if ((f.lMax + 1) * (2 * f.hMax + 1) > ZoneValues::capacity) return false;
  int n = 0;
  for (int l = 0; l <= f.lMax; ++l) {
    const int lPart = l * l * f.c3;
    if (l != 0 && lPart <= f.limit) zone.value[n++] = lPart;
    for (int h = 1; h <= f.hMax; ++h) {
      const int hPart = h * h * f.a;
      const int cross = h * l * f.u;
      const int plus = lPart + hPart + cross;
      if (plus <= f.limit) zone.value[n++] = plus;
      if (l == 0) continue;
      const int minus = lPart + hPart - cross;
      if (minus <= f.limit) zone.value[n++] = minus;
    }
  }
  zone.count = n;
  return true;
}

// The same reflections as flagEveryReflection, k by k over the listed (h 0 l) values.
unsigned flagByZoneValues(const MonoclinicLineTable& table, const ScaledForm& f,
                          const ZoneValues& zone) {
  const unsigned allFlags = ((1u << table.count) - 1u) << 1;
  unsigned flags = 0;
  for (int n = 0; n < zone.count; ++n) flagMatches(table, zone.value[n], flags);
  for (int k = 1; k <= f.kMax; ++k) {
    if (flags == allFlags) return flags;
    const int kPart = k * k * f.b;
    if (kPart <= f.limit) flagMatches(table, kPart, flags);
    for (int n = 0; n < zone.count; ++n) {
      const int c = kPart + zone.value[n];
      if (c <= f.limit) flagMatches(table, c, flags);
    }
  }
  return flags;
}

}  // namespace

// Reflections k >= 0, l >= 0, h from -hMax to hMax (negative only for l != 0,
// since (h0l) and (-h0l) differ only through the h·l term). The coefficients
// are truncated, not rounded, when scaled.
int countIndexedLinesMonoclinic(const MonoclinicLineTable& table, float X, float Y, float Z,
                                float U) {
  ScaledForm f;
  f.limit = table.limit;
  f.a = truncatedScaled(X, f.limit);
  f.b = truncatedScaled(Y, f.limit);
  f.c3 = truncatedScaled(Z, f.limit);
  // The solver keeps U² <= 4·X·Z, so u is at most 2·(limit + 1) whenever
  // h·l can be non-zero (a and c3 both within the limit).
  f.u = truncatedScaled(U, 2 * f.limit + 1);
  // A diagonal coefficient that truncates to zero (an edge of hundreds of Å)
  // would leave its index unbounded; such a form indexes nothing.
  if (f.a <= 0 || f.b <= 0 || f.c3 <= 0) return 0;
  if (table.count <= 0) return 0;
  f.hMax = largestIndex(f.limit, f.a);
  f.kMax = largestIndex(f.limit, f.b);
  f.lMax = largestIndex(f.limit, f.c3);

  ZoneValues zone;
  const unsigned flags = listZoneValues(f, zone) ? flagByZoneValues(table, f, zone)
                                                 : flagEveryReflection(table, f);
  return std::popcount(flags);
}

}  // namespace kavri
