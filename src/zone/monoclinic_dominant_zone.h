// Monoclinic dominant zone test: patterns whose first lines lie in one zone.
#pragma once

#include "core/context.h"

namespace kavri {

void monoclinicDominantZoneTest(Context& ctx);

}  // namespace kavri
