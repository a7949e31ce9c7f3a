// The hinge between search and evaluation after every stage.
#pragma once

#include "core/context.h"

namespace kavri {

// Hands out the next stored trial (1), chooses the next stage (2) or ends
// the search of this reading (3).
int endOfSearchAnalysis(Context& ctx);

}  // namespace kavri
