// The tetragonal and hexagonal stages of the trial search.
#pragma once

#include "core/context.h"

namespace kavri {

// Runs one whole tetragonal or hexagonal test, by ctx.state.crystalSystem, storing its trial cells, and ends the stage.
void runTetragonalHexagonalStage(Context& ctx);

}  // namespace kavri
