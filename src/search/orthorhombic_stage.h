// The orthorhombic stage of the trial search.
#pragma once

#include "core/context.h"

namespace kavri {

// Runs the orthorhombic dominant zone part and then the general part, storing its trial cells, and ends the stage.
void runOrthorhombicStage(Context& ctx);

}  // namespace kavri
