// Announcing an accepted solution: notes, console banner, counts, and the reduced cell or the KS advice.
#pragma once

#include "core/context.h"

namespace kavri {

// Everything a solution writes before the MERIT or NIX advice. The cell is
// the reported one (angles in degrees); a monoclinic or triclinic cell is
// reduced and classified from it.
void reportSolution(Context& ctx, const CellParameters& cell);

}  // namespace kavri
