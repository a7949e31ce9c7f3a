// Triclinic dominant zone test: the first portion of the triclinic stage.
#pragma once

#include "core/context.h"

namespace kavri {

void triclinicDominantZoneTest(Context& ctx);

}  // namespace kavri
