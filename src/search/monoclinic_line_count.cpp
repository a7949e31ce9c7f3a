// The monoclinic screening count, all in scaled integers. Hot path.
#include "search/indexed_line_count.h"

#include <bit>

#include "core/observed_pattern.h"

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

// The test lines in ascending order, padded to a power of two, and a bit per
// line for its flag. The count only asks how many lines are matched, not
// which, so the lines may be reordered; in order, the lines near a value are
// found by bisection in five fixed steps instead of a scan of all lines.
constexpr int paddedLines = 32;
static_assert(maxTestLines < paddedLines, "one flag bit per test line");
// Above every scaled line and calculated value, so c − padding stays far below
// any tolerance (those are held within ±10⁹).
constexpr int padding = 1 << 30;

struct LineMatches {
  int value[paddedLines + 1];  // 1-based, ascending, padded
  int count;
  unsigned flags;  // bit i for line i
  int tolerance1;
  int tolerance2;
  int scaledSsqtl;
};

void sortLines(const ScaledTestLines& lines, int lineCount, LineMatches& m) {
  m.count = lineCount;
  m.flags = 0;
  m.tolerance1 = lines.d1Scaled;
  m.tolerance2 = lines.d2Scaled;
  m.scaledSsqtl = lines.scaledSsqtl;
  // Insertion sort: the lines come in ascending, so this is one pass.
  for (int i = 1; i <= lineCount; ++i) {
    const int v = lines.sstScaled[i];
    int j = i - 1;
    while (j >= 1 && m.value[j] > v) {
      m.value[j + 1] = m.value[j];
      --j;
    }
    m.value[j + 1] = v;
  }
  for (int i = lineCount + 1; i <= paddedLines; ++i) m.value[i] = padding;
}

// Flags every test line strictly closer than the tolerance to the value c:
// c − value < tolerance and value − c < tolerance. The first condition holds
// from some line on, the second up to some line, so the matches are a run.
void flagMatches(LineMatches& m, int c) {
  const int tolerance = c < m.scaledSsqtl ? m.tolerance1 : m.tolerance2;
  // Last position whose line fails the first condition (0 if none does).
  int before = 0;
  for (int step = paddedLines / 2; step >= 1; step /= 2) {
    if (c - m.value[before + step] >= tolerance) before += step;
  }
  for (int i = before + 1; i <= m.count && m.value[i] - c < tolerance; ++i) m.flags |= 1u << i;
}

}  // namespace

// Reflections k >= 0, l >= 0, h from -hMax to hMax (negative only for l != 0,
// since (h0l) and (-h0l) differ only through the h·l term). The coefficients
// are truncated, not rounded, when scaled.
int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U) {
  const int a = truncatedScaled(X, lines.limit);
  const int b = truncatedScaled(Y, lines.limit);
  const int c3 = truncatedScaled(Z, lines.limit);
  // The solver keeps U² <= 4·X·Z, so u is at most 2·(limit + 1) whenever
  // h·l can be non-zero (a and c3 both within the limit).
  const int u = truncatedScaled(U, 2 * lines.limit + 1);
  // A diagonal coefficient that truncates to zero (an edge of hundreds of Å)
  // would leave its index unbounded; such a form indexes nothing.
  if (a <= 0 || b <= 0 || c3 <= 0) return 0;

  const int limit = lines.limit;
  const int hMax = largestIndex(limit, a);
  const int kMax = largestIndex(limit, b);
  const int lMax = largestIndex(limit, c3);

  // The scaled test lines have room for maxTestLines.
  const int lineCount = lines.count < maxTestLines ? lines.count : maxTestLines;
  if (lineCount <= 0) return 0;
  LineMatches m;
  sortLines(lines, lineCount, m);
  const unsigned allFlags = ((1u << lineCount) - 1u) << 1;
  for (int k = 0; k <= kMax; ++k) {
    const int kPart = k * k * b;
    for (int l = 0; l <= lMax; ++l) {
      const int klPart = kPart + l * l * c3;
      for (int h = 0; h <= hMax; ++h) {
        const int hPart = h * h * a;
        if (h == 0) {
          if (k == 0 && l == 0) continue;
          if (klPart <= limit) flagMatches(m, klPart);
          continue;
        }
        const int cross = h * l * u;
        const int plus = klPart + hPart + cross;
        if (plus <= limit) flagMatches(m, plus);
        if (l != 0) {
          const int minus = klPart + hPart - cross;
          if (minus <= limit) flagMatches(m, minus);
        }
      }
      // Every line matched: no further reflection can change the count.
      if (m.flags == allFlags) return lineCount;
    }
  }
  return std::popcount(m.flags);
}

}  // namespace kavri
