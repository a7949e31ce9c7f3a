// The monoclinic stage: (020)-search, dominant zone pass and general test.
#pragma once

#include "core/context.h"

namespace kavri {

// Runs monoclinic passes until one of them ends the stage (driver call).
void runMonoclinicStage(Context& ctx);

}  // namespace kavri
