// The common end of a search stage: hand the stored trials to the analysis.
#pragma once

#include "core/context.h"

namespace kavri {

// Clears analysisStarted and records how many trials the stage left.
inline void endStage(Context& ctx) {
  ctx.search.analysisStarted = 0;
  ctx.search.trialsFound = ctx.search.trials.trialCount;
}

}  // namespace kavri
