// Which test lines a scaled calculated value accounts for, found by one table
// lookup per value. Hot path: the cubic to monoclinic screening counts look up
// every reflection of every screened form here.
#pragma once

#include <vector>

#include "core/observed_pattern.h"
#include "search/scaled_test_lines.h"

namespace kavri {

// How a calculated value c flags a test line of value v, with the tolerance t
// of c (the scaled D1 below the scaled SSQTL, the scaled D2 from there on).
enum class LineMatchRule {
  // |v − c| <= t, the lines read in their order and the reading stopped at the
  // first line more than t above c: the cubic, tetragonal and hexagonal counts
  // (on ascending lines the same flags as everyLine)
  ascendingScan,
  everyLine,          // |v − c| <= t on every line: the orthorhombic count
  everyLineStrictly,  // |v − c| < t on every line: the monoclinic count
};

// Once every reflection up to `bound` has been looked up, the lines of
// `lines` have all the flags they can get: no larger value flags them.
struct SettledLines {
  int bound = 0;
  unsigned lines = 0;
  int lineCount = 0;  // bits set in lines
};

// The lines each value from `lowest` up to the limit flags. Built once per
// stage (the values where a line comes into or goes out of reach, or the
// tolerance changes, cut the axis into runs of equal flags), then read for
// every reflection.
struct ScaledLineMatches {
  // Test lines lie at sin²θ 0.327 or below: 32761 values reach their limit.
  static constexpr int capacity = 1 << 17;
  static constexpr int maxStages = 2;
  static constexpr int maxIndexBound = 256;

  LineMatchRule rule = LineMatchRule::everyLine;
  int lineCount = 0;                 // lines in use, at most maxTestLines
  int value[maxTestLines + 1] = {};  // their scaled sin²θ, 1-based, in the given order
  int limit = 0;                     // no value above it is counted
  int tolerance1 = 0, tolerance2 = 0, scaledSsqtl = 0;
  unsigned allLines = 0;  // bits 1..lineCount

  // Values lowest .. lowest + size − 1 are looked up in linesOf. Below
  // lowest no line is within reach; above the table (only for a limit beyond
  // the capacity) the lines are read one by one.
  int lowest = 0;
  int size = 0;
  bool wholeLimitInTable = false;  // lowest + size − 1 reaches the limit
  // Bit i: line i. Entry `size` flags nothing, for a lookup without a branch.
  std::vector<unsigned> linesOf;

  // Partial counts a screening count may stop after (bounds ascending).
  int stageCount = 0;
  SettledLines stage[maxStages];

  // limit / n² for n = 1 .. maxIndexBound − 1 (entry 0 above every capped
  // coefficient): the largest index whose square term stays within the limit,
  // found without a division per form.
  int indexBound[maxIndexBound] = {};
};

// The lines, limit and tolerances must not change while the table is used.
void prepareScaledLineMatches(const ScaledTestLines& lines, LineMatchRule rule,
                              ScaledLineMatches& table);

// The lines value c flags, read line by line as the rule says.
unsigned linesMatchingByScan(const ScaledLineMatches& table, int c);

// The lines value c flags (bit i for line i); c must not exceed the limit.
// 64 bits, so that a row of a far-from-plausible form cannot overflow.
[[gnu::always_inline]] inline unsigned linesMatching(const ScaledLineMatches& t, long long c) {
  const unsigned long long i = static_cast<unsigned long long>(c - t.lowest);
  if (i < static_cast<unsigned long long>(t.size)) return t.linesOf[i];
  if (c < t.lowest) return 0;
  return linesMatchingByScan(t, static_cast<int>(c));
}

// Number of lines among the flags.
constexpr int flaggedLineCount(unsigned flags) {
  flags = flags - ((flags >> 1) & 0x55555555u);
  flags = (flags & 0x33333333u) + ((flags >> 2) & 0x33333333u);
  return static_cast<int>((((flags + (flags >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// Whether the flags after a stage leave fewer than `required` lines within
// reach; then `upperBound` (below required) is what the count returns.
inline bool tooFewLinesLeft(const ScaledLineMatches& t, const SettledLines& stage, unsigned flags,
                            int required, int& upperBound) {
  upperBound = t.lineCount - flaggedLineCount(stage.lines & ~flags);
  return upperBound < required;
}

}  // namespace kavri
