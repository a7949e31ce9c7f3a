// The monoclinic trial solver: four base lines give X, Y, Z, U. Hot path.
#pragma once

#include "core/run_parameters.h"
#include "search/trial_arithmetic.h"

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

// The index row (h², k², l², h·l) of a triple, in the column order of the solver.
inline void fillMonoclinicIndexRow(const int (&triple)[3], int (&row)[4]) {
  const int h = triple[0], k = triple[1], l = triple[2];
  row[0] = h * h;
  row[1] = k * k;
  row[2] = l * l;
  row[3] = h * l;
}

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

// The same in two steps, for a caller that runs many fourth lines against the
// same first three: refresh the minors of the flagged base lines 1..3, then
// solve for each fourth line's index row (h², k², l², h·l).
// The second step is inline: it runs for millions of index sets.
void refreshMonoclinicSolverCache(const int (&triples)[5][3], MonoclinicSolverCache& cache);

// The checks on a solved form that do not depend on the volume limit: beta
// within its limit and no edge beyond CEM. determinant, Y·X·Z·(1 − U²/(4XZ)),
// is set once beta passed.
inline bool passesMonoclinicShape(float X, float Y, float Z, float U,
                                  const MonoclinicLimits& limits, float& determinant) {
  // U²/(XZ) = 4·cos²β*; beyond the limit the angle exceeds MONO degrees.
  const float g = U * U / (X * Z);
  if (g - limits.monoBetaLimit > 0.0f) return false;
  const float s = 1.0f - 0.25f * g;
  determinant = Y * X * Z * s;
  // X·s and Z·s are 1/a² and 1/c² in the form's units: the edges may not exceed CEM.
  return !(X * s < limits.minimum || Z * s < limits.minimum);
}

// The rest: the determinant not below its limit, and inside a density
// window when DENS is given.
inline bool passesDeterminantLimits(float determinant, const MonoclinicLimits& limits) {
  if (determinant < limits.determinantLimit) return false;
  if (limits.density->DENS - 0.00001f > 0.0f && !inDensityWindow(*limits.density, determinant))
    return false;
  return true;
}

// Both, as the (020)-search and the general test check a solved form.
inline bool passesMonoclinicLimits(float X, float Y, float Z, float U,
                                   const MonoclinicLimits& limits, float& determinant) {
  return passesMonoclinicShape(X, Y, Z, U, limits, determinant) &&
         passesDeterminantLimits(determinant, limits);
}

namespace monoclinic_solver_detail {

// The 3×3 minor of two rows (given by their 2×2 minors) and a last row t,
// with column J left out; expanded along t. The slots of the 2×2 minors are
// the column pairs 01, 02, 03, 12, 13, 23.
template <int J>
inline int minorWithout(const int (&t)[4], const int (&m)[6]) {
  if constexpr (J == 0) return t[1] * m[5] - t[2] * m[4] + t[3] * m[3];
  if constexpr (J == 1) return t[0] * m[5] - t[2] * m[2] + t[3] * m[1];
  if constexpr (J == 2) return t[0] * m[4] - t[1] * m[2] + t[3] * m[0];
  return t[0] * m[3] - t[1] * m[1] + t[2] * m[0];
}

// Unknown J from the cofactors of column J, each an exact integer.
template <int J>
inline float unknown(const int (&row4)[4], const MonoclinicSolverCache& cache,
                     const float (&q)[5], float det) {
  constexpr int sign = (J % 2 == 0) ? 1 : -1;
  const int c1 = sign * minorWithout<J>(row4, cache.minors23);
  const int c2 = -sign * minorWithout<J>(row4, cache.minors13);
  const int c3 = sign * minorWithout<J>(row4, cache.minors12);
  const int c4 = -sign * cache.minors123[J];
  return (q[1] * static_cast<float>(c1) + q[2] * static_cast<float>(c2) +
          q[3] * static_cast<float>(c3) + q[4] * static_cast<float>(c4)) / det;
}

}  // namespace monoclinic_solver_detail

inline bool solveMonoclinicFourthLine(const int (&row4)[4], const float (&q)[5], float& X,
                                      float& Y, float& Z, float& U,
                                      const MonoclinicSolverCache& cache,
                                      const MonoclinicLimits& limits, float& determinant) {
  using monoclinic_solver_detail::unknown;
  // Expansion along row 4; its cofactors are the cached minors of rows 1..3.
  const int* m = cache.minors123;
  const int d = -row4[0] * m[0] + row4[1] * m[1] - row4[2] * m[2] + row4[3] * m[3];
  if (d == 0) return false;
  const float det = static_cast<float>(d);

  U = unknown<3>(row4, cache, q, det);
  if (U < 0.0f) return false;
  X = unknown<0>(row4, cache, q, det);
  if (X < limits.minimum) return false;
  Y = unknown<1>(row4, cache, q, det);
  if (Y < limits.minimum) return false;
  Z = unknown<2>(row4, cache, q, det);
  if (Z < limits.minimum) return false;
  return passesMonoclinicLimits(X, Y, Z, U, limits, determinant);
}

}  // namespace kavri
