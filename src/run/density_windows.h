// Density windows: the determinants of the quadratic form allowed for Z formula units per cell.
#pragma once

#include "core/context.h"

namespace kavri {

// With DENS above 0.00001: echoes the density settings and fills
// densityZCount, detMinForZ and detMaxForZ for Z = 1 up to the first Z whose
// cell at the highest density is larger than VOL. Without a usable molar weight, or
// when more Z than the table holds would be needed, the windows are left out
// with a warning.
void writeDensityWindows(Context& ctx);

// x⁶ as (x²)³.
float sixthPower(float x);

}  // namespace kavri
