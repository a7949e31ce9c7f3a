// Advice on MERIT and NIX after a solution, and the overrides it sets for the next reading.
#pragma once

#include "core/context.h"

namespace kavri {

// Writes the MERIT advice (no unindexed test line) or the NIX advice to the
// condensed and long output files and, in the half-volume modes, prepares
// the next reading to look for a better solution. Sets evaluationState 2 and
// solutionReported 1.
void giveAdvice(Context& ctx, int mTest, int unindexedInTest);

}  // namespace kavri
