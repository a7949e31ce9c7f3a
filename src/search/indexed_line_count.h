// The screening count: how many test lines a trial form indexes. Hot path:
// called for every trial that survives its plausibility checks.
#pragma once

#include "core/context.h"

namespace kavri {

// Scaled test lines and tolerances shared by the integer variants.
struct ScaledTestLines {
  const int* sstScaled;  // 1-based, lines 1..count
  int count;             // N = USE
  int limit;             // sstScaledLimit
  int d1Scaled;
  int d2Scaled;
  int scaledSsqtl;
};

// The test lines of the current reading with the tolerances of the current stage.
inline ScaledTestLines scaledTestLinesOf(const Context& ctx) {
  return {ctx.pattern.sstScaled, ctx.params.USE,      ctx.pattern.sstScaledLimit,
          ctx.params.d1Scaled,   ctx.params.d2Scaled, ctx.search.scaledSsqtl};
}

// Cubic (system 1), tetragonal (2) and hexagonal (4) forms X, Y.
int countIndexedLinesCubicToHexagonal(const ScaledTestLines& lines, float X, float Y, int system);

// Orthorhombic forms X·h² + Y·k² + Z·l².
int countIndexedLinesOrthorhombic(const ScaledTestLines& lines, float X, float Y, float Z);

// Monoclinic forms X·h² + Y·k² + Z·l² + U·h·l (coefficients truncated when scaled).
int countIndexedLinesMonoclinic(const ScaledTestLines& lines, float X, float Y, float Z, float U);

// Triclinic forms, in reals, in two stages; coefficients diagonal first, then h·k, h·l, k·l.
// sst is 1-based; countBound = sst(N) + D1 + D2.
int countIndexedLinesTriclinic(const float* sst, float A11, float A22, float A33, float A12,
                               float A13, float A23, float countBound, float D1, float D2,
                               float SSQTL, int N, int IQ);

}  // namespace kavri
