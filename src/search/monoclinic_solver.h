// The monoclinic trial solver: four base lines give X, Y, Z, U. Hot path.
#pragma once

#include "core/run_parameters.h"

namespace kavri {

// Index rows (h², k², l², h·l) of four base lines and the integer minors that
// depend only on the first one, two and three of them. The caller sets a flag
// whenever it changes that base line's triple; the solver refreshes the
// minors that involve it and clears the flag.
struct MonoclinicSolverCache {
  bool firstNew = true;
  bool secondNew = true;
  bool thirdNew = true;
  int rows[5][4] = {};     // rows 1..4 (slot 0 unused)
  int minors12[6] = {};    // 2×2 minors of rows 1, 2 over the column pairs
  int minors13[6] = {};    // the same for rows 1, 3
  int minors23[6] = {};    // and rows 2, 3
  int minors123[4] = {};   // 3×3 minors of rows 1..3, column j left out
};

// Plausibility limits a monoclinic trial is checked against.
struct MonoclinicLimits {
  float minimum;           // smallest diagonal coefficient (largest cell edge)
  float monoBetaLimit;     // 4·cos²(MONO°)
  float determinantLimit;  // smallest determinant (largest volume)
  const RunParameters* density;  // DENS and the density windows
};

// Solves qi = X·hi² + Y·ki² + Z·li² + U·hi·li (i = 1..4) and checks the
// result: U >= 0, the diagonal coefficients not below the minimum, beta within
// its limit, the determinant Y·X·Z·(1 − U²/(4XZ)) not below its limit and
// inside a density window when DENS is given. Returns ok; determinant is set
// once the solution got that far.
// triples and q are the base lines 1..4 of the search state (slot 0 unused).
bool solveMonoclinicTrial(const int (&triples)[5][3], const float (&q)[5], float& X,
                          float& Y, float& Z, float& U, MonoclinicSolverCache& cache,
                          const MonoclinicLimits& limits, float& determinant);

}  // namespace kavri
