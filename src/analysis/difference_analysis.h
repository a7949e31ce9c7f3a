// Difference analysis of the first lines after an unsuccessful monoclinic stage.
#pragma once

#include "core/context.h"

namespace kavri {

void differenceAnalysis(Context& ctx, int n);

}  // namespace kavri
