// Which test lines a scaled calculated value accounts for, found by one table
// lookup per value. Hot path: the cubic to monoclinic screening counts look up
// every reflection of every screened form here.
#pragma once

#include "core/context.h"
#include "core/test_line_tables.h"
#include "search/scaled_test_lines.h"

namespace kavri {

// The lines, limit and tolerances must not change while the table is used.
void prepareScaledLineMatches(const ScaledTestLines& lines, LineMatchRule rule,
                              ScaledLineMatches& table);

// The search state's table of the rule for the test lines and tolerances of
// the current stage, built again only when they have changed.
const ScaledLineMatches& scaledLineMatchesOf(Context& ctx, LineMatchRule rule);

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
