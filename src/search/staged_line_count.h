// A screening count in stages: the reflections up to the first bound, and
// only when enough lines are still within reach, all of them.
#pragma once

#include "report/run_ended.h"
#include "search/scaled_line_matches.h"

namespace kavri {

// A table of another count's rule would flag other lines: a programming error.
inline void requireLineMatchRule(const ScaledLineMatches& lines, LineMatchRule rule) {
  if (lines.rule != rule) endRun(RunEnded::Reason::error);
}

// flagUpTo(bound, flags) ORs into flags the lines of every reflection whose
// value is at most bound. Given required > 0, the stages of the table whose
// settled lines could show too many misses come first.
template <class FlagUpTo>
inline int stagedLineCount(const ScaledLineMatches& lines, int required, FlagUpTo flagUpTo) {
  unsigned flags = 0;
  if (required > 0) {
    for (int s = 0; s < lines.stageCount; ++s) {
      const SettledLines& stage = lines.stage[s];
      if (stage.lineCount <= lines.lineCount - required) continue;
      flags = flagUpTo(stage.bound, flags);
      int upperBound = 0;
      if (tooFewLinesLeft(lines, stage, flags, required, upperBound)) return upperBound;
    }
  }
  return flaggedLineCount(flagUpTo(lines.limit, flags));
}

}  // namespace kavri
