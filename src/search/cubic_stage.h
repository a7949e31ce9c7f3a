// The cubic stage of the trial search.
#pragma once

#include "core/context.h"

namespace kavri {

// Runs one whole cubic test, storing its trial cells, and ends the stage.
void runCubicStage(Context& ctx);

}  // namespace kavri
