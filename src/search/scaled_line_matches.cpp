// The per-value table of matched test lines, built once per stage from the
// values where the lines come into and go out of reach.
#include "search/scaled_line_matches.h"

#include <algorithm>

namespace kavri {

namespace {

int toleranceAt(const ScaledLineMatches& t, int c) {
  return c < t.scaledSsqtl ? t.tolerance1 : t.tolerance2;
}

long long clampToInt(long long v) {
  constexpr long long low = -(1LL << 30), high = 1LL << 30;
  return v < low ? low : (v > high ? high : v);
}

// Four ends per line and tolerance, and the scaled SSQTL.
constexpr int maxEnds = 8 * maxTestLines + 1;

// Fills the table run by run: every value of a run flags what its first
// value flags. lastMatch[i] becomes the largest value in the table that flags
// line i, or lowest − 1 for a line no value flags.
void fillRuns(ScaledLineMatches& t, int (&lastMatch)[maxTestLines + 1]) {
  long long ends[maxEnds];
  int n = 0;
  ends[n++] = t.scaledSsqtl;
  for (int i = 1; i <= t.lineCount; ++i) {
    for (const int tolerance : {t.tolerance1, t.tolerance2}) {
      // A line comes into reach at v − t (one above, strictly) and goes out
      // of it after v + t (one below); the ascending scan stops at a line
      // from v − t down.
      const long long v = t.value[i];
      ends[n++] = v - tolerance;
      ends[n++] = v - tolerance + 1;
      ends[n++] = v + tolerance;
      ends[n++] = v + tolerance + 1;
    }
  }
  std::sort(ends, ends + n);
  for (int i = 1; i <= t.lineCount; ++i) lastMatch[i] = t.lowest - 1;
  const long long first = t.lowest, last = first + t.size;
  long long start = first;
  auto close = [&](long long end) {
    if (end <= start) return;
    const unsigned flags = linesMatchingByScan(t, static_cast<int>(start));
    std::fill(t.linesOf.begin() + (start - first), t.linesOf.begin() + (end - first), flags);
    for (int i = 1; i <= t.lineCount; ++i) {
      if (flags & (1u << i)) lastMatch[i] = static_cast<int>(end - 1);
    }
    start = end;
  };
  for (int e = 0; e < n; ++e) {
    if (ends[e] > first && ends[e] < last) close(ends[e]);
  }
  close(last);
  t.linesOf[t.size] = 0;
}

// A partial count up to the last match of about 60 % of the lines: most trial
// forms miss too many of these lower lines to reach the required count, and
// fewer than half of the reflections lie that low.
void chooseStages(ScaledLineMatches& t, const int (&lastMatch)[maxTestLines + 1]) {
  t.stageCount = 0;
  if (t.lineCount < 4 || !t.wholeLimitInTable) return;
  int sorted[maxTestLines];
  for (int i = 1; i <= t.lineCount; ++i) sorted[i - 1] = lastMatch[i];
  std::sort(sorted, sorted + t.lineCount);
  constexpr int percent[ScaledLineMatches::maxStages] = {60, 0};
  for (const int p : percent) {
    if (p == 0) break;
    const int rank = (t.lineCount * p + 50) / 100;
    SettledLines stage;
    // A line no value flags is settled from the start (its last match lies
    // below the table); the stage still reads from the lowest value on.
    stage.bound = std::max(sorted[rank < 1 ? 0 : rank - 1], t.lowest);
    if (stage.bound >= t.limit) break;
    if (t.stageCount > 0 && stage.bound <= t.stage[t.stageCount - 1].bound) continue;
    for (int i = 1; i <= t.lineCount; ++i) {
      if (lastMatch[i] <= stage.bound) stage.lines |= 1u << i;
    }
    stage.lineCount = flaggedLineCount(stage.lines);
    t.stage[t.stageCount++] = stage;
  }
}

}  // namespace

unsigned linesMatchingByScan(const ScaledLineMatches& t, int c) {
  const int tolerance = toleranceAt(t, c);
  unsigned flags = 0;
  for (int i = 1; i <= t.lineCount; ++i) {
    const long long difference = static_cast<long long>(t.value[i]) - c;
    switch (t.rule) {
      case LineMatchRule::ascendingScan:
        if (difference > tolerance) return flags;
        if (difference >= -tolerance) flags |= 1u << i;
        break;
      case LineMatchRule::everyLine:
        if (difference <= tolerance && difference >= -tolerance) flags |= 1u << i;
        break;
      case LineMatchRule::everyLineStrictly:
        if (difference < tolerance && -difference < tolerance) flags |= 1u << i;
        break;
    }
  }
  return flags;
}

void prepareScaledLineMatches(const ScaledTestLines& lines, LineMatchRule rule,
                              ScaledLineMatches& t) {
  t.prepared = true;
  t.rule = rule;
  t.givenCount = lines.count;
  t.lineCount = lines.count < 0 ? 0 : (lines.count < maxTestLines ? lines.count : maxTestLines);
  t.limit = lines.limit;
  t.tolerance1 = lines.d1Scaled;
  t.tolerance2 = lines.d2Scaled;
  t.scaledSsqtl = lines.scaledSsqtl;
  t.allLines = ((1u << t.lineCount) - 1u) << 1;
  long long smallest = t.limit;
  for (int i = 1; i <= t.lineCount; ++i) {
    t.value[i] = lines.sstScaled[i];
    smallest = std::min<long long>(smallest, t.value[i]);
  }
  // A value more than the wider tolerance below every line flags none.
  const long long widest = std::max({0, t.tolerance1, t.tolerance2});
  t.lowest = static_cast<int>(clampToInt(std::min<long long>(smallest - widest - 1, t.limit + 1LL)));
  const long long size = static_cast<long long>(t.limit) - t.lowest + 1;
  t.size = static_cast<int>(std::clamp<long long>(size, 0, ScaledLineMatches::capacity));
  t.wholeLimitInTable = static_cast<long long>(t.lowest) + t.size - 1 >= t.limit;
  t.linesOf.resize(static_cast<size_t>(t.size) + 1);
  int lastMatch[maxTestLines + 1];
  fillRuns(t, lastMatch);
  chooseStages(t, lastMatch);
  t.indexBound[0] = 1 << 30;  // above every capped coefficient
  for (int n = 1; n < ScaledLineMatches::maxIndexBound; ++n) t.indexBound[n] = t.limit / (n * n);
  for (int n = 0; n <= ScaledLineMatches::lanedIndexBounds; ++n) {
    for (int& lane : t.indexBoundLanes[n]) lane = t.indexBound[n];
  }
}

namespace {

bool preparedFrom(const ScaledLineMatches& t, const ScaledTestLines& lines, LineMatchRule rule) {
  if (!t.prepared || t.rule != rule || t.givenCount != lines.count || t.limit != lines.limit ||
      t.tolerance1 != lines.d1Scaled || t.tolerance2 != lines.d2Scaled ||
      t.scaledSsqtl != lines.scaledSsqtl) {
    return false;
  }
  for (int i = 1; i <= t.lineCount; ++i) {
    if (t.value[i] != lines.sstScaled[i]) return false;
  }
  return true;
}

}  // namespace

const ScaledLineMatches& scaledLineMatchesOf(Context& ctx, LineMatchRule rule) {
  ScaledLineMatches& table = ctx.search.lineTables.scaled[static_cast<int>(rule)];
  const ScaledTestLines lines = scaledTestLinesOf(ctx);
  if (!preparedFrom(table, lines, rule)) prepareScaledLineMatches(lines, rule, table);
  return table;
}

}  // namespace kavri
