// The triclinic stage: dominant zone phase and the general triclinic test.
#pragma once

#include "core/context.h"

namespace kavri {

// Driver entry for tricStage 2 (stage start) and 3 (continue the general test).
void runTriclinicStage(Context& ctx, bool continueGeneral);

}  // namespace kavri
