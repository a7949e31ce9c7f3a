// The monoclinic screening count, all in scaled integers. Hot path.
#include "search/indexed_line_count.h"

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

// Flags every test line strictly closer than the tolerance to the value c.
void flagMatches(const ScaledTestLines& lines, int lineCount, int c, bool* flags) {
  const int tolerance = c < lines.scaledSsqtl ? lines.d1Scaled : lines.d2Scaled;
  for (int i = 1; i <= lineCount; ++i) {
    const int difference = lines.sstScaled[i] - c;
    if (difference < tolerance && -difference < tolerance) flags[i] = true;
  }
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
  bool flags[maxTestLines + 1] = {};
  for (int k = 0; k <= kMax; ++k) {
    const int kPart = k * k * b;
    for (int l = 0; l <= lMax; ++l) {
      const int klPart = kPart + l * l * c3;
      for (int h = 0; h <= hMax; ++h) {
        const int hPart = h * h * a;
        if (h == 0) {
          if (k == 0 && l == 0) continue;
          if (klPart <= limit) flagMatches(lines, lineCount, klPart, flags);
          continue;
        }
        const int cross = h * l * u;
        const int plus = klPart + hPart + cross;
        if (plus <= limit) flagMatches(lines, lineCount, plus, flags);
        if (l != 0) {
          const int minus = klPart + hPart - cross;
          if (minus <= limit) flagMatches(lines, lineCount, minus, flags);
        }
      }
    }
  }

  int count = 0;
  for (int i = 1; i <= lineCount; ++i) count += flags[i] ? 1 : 0;
  return count;
}

}  // namespace kavri
