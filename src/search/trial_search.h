// The trial search driver: runs one stage of the search per call.
#pragma once

#include "core/context.h"

namespace kavri {

// Runs the next stage (or portion of a stage) of the search and leaves its
// trials in ctx.search.trials. All positions persist in the context, so the
// next call continues where this one stopped. Ends the run (RunEnded) when
// the interrupt key is pressed.
void runTrialSearch(Context& ctx);

// Polls the keyboard; the key i or I ends the run at once, any other key is ignored.
void pollForInterrupt(Context& ctx);

}  // namespace kavri
