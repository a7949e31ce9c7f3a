// The test lines as the scaled screening counts see them: sin²θ·100000 in integers.
#pragma once

#include "core/context.h"

namespace kavri {

// Scaled test lines and tolerances shared by the integer variants.
struct ScaledTestLines {
  const int* sstScaled;  // 1-based, lines 1..count
  int count;             // N = USE
  int limit;             // sstScaledLimit
  int d1Scaled;
  int d2Scaled;
  int scaledSsqtl;
};

// The test lines of the current reading with the tolerances of the current stage.
inline ScaledTestLines scaledTestLinesOf(const Context& ctx) {
  return {ctx.pattern.sstScaled, ctx.params.USE,      ctx.pattern.sstScaledLimit,
          ctx.params.d1Scaled,   ctx.params.d2Scaled, ctx.search.scaledSsqtl};
}

}  // namespace kavri
