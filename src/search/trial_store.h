// Storing trial cells in the trial table: best first, without duplicates.
#pragma once

#include "core/context.h"

namespace kavri {

// Stores the current trial coefficients ctx.search.X.. of ctx.state.crystalSystem
// (cubic, tetragonal, hexagonal, orthorhombic).
void storeTrial(Context& ctx, int indexedLines);

// Stores the monoclinic trial X, Y, Z of the search state with the given U.
void storeMonoclinicTrial(Context& ctx, int indexedLines, float U);

// Stores a triclinic trial; the coefficients come diagonal first, then h·k, h·l, k·l.
void storeTriclinicTrial(Context& ctx, float volume, float A11, float A22, float A33,
                         float A12, float A13, float A23, int indexedLines);

}  // namespace kavri
