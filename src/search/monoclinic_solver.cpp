// Cramer's rule for the four monoclinic base lines, with cached integer minors.
#include "search/monoclinic_solver.h"

#include "search/trial_arithmetic.h"

namespace kavri {

namespace {

// Column pairs of the 2×2 minors, in the slot order of the cache.
constexpr int pairFirst[6] = {0, 0, 0, 1, 1, 2};
constexpr int pairSecond[6] = {1, 2, 3, 2, 3, 3};

void fillRow(const int (&triple)[3], int (&row)[4]) {
  const int h = triple[0], k = triple[1], l = triple[2];
  row[0] = h * h;
  row[1] = k * k;
  row[2] = l * l;
  row[3] = h * l;
}

void fillMinors(const int (&r)[4], const int (&s)[4], int (&minors)[6]) {
  for (int p = 0; p < 6; ++p) {
    const int a = pairFirst[p], b = pairSecond[p];
    minors[p] = r[a] * s[b] - r[b] * s[a];
  }
}

// The 3×3 minor of two rows (given by their 2×2 minors) and a last row t,
// with column J left out; expanded along t. The slots of the 2×2 minors are
// the column pairs 01, 02, 03, 12, 13, 23.
template <int J>
int minorWithout(const int (&t)[4], const int (&m)[6]) {
  if constexpr (J == 0) return t[1] * m[5] - t[2] * m[4] + t[3] * m[3];
  if constexpr (J == 1) return t[0] * m[5] - t[2] * m[2] + t[3] * m[1];
  if constexpr (J == 2) return t[0] * m[4] - t[1] * m[2] + t[3] * m[0];
  return t[0] * m[3] - t[1] * m[1] + t[2] * m[0];
}

void refresh(const int (&triples)[5][3], MonoclinicSolverCache& cache) {
  const bool first = cache.firstNew, second = cache.secondNew, third = cache.thirdNew;
  if (!first && !second && !third) return;
  if (first) fillRow(triples[1], cache.rows[1]);
  if (second) fillRow(triples[2], cache.rows[2]);
  if (third) fillRow(triples[3], cache.rows[3]);
  if (first || second) fillMinors(cache.rows[1], cache.rows[2], cache.minors12);
  if (first || third) fillMinors(cache.rows[1], cache.rows[3], cache.minors13);
  if (second || third) fillMinors(cache.rows[2], cache.rows[3], cache.minors23);
  cache.minors123[0] = minorWithout<0>(cache.rows[3], cache.minors12);
  cache.minors123[1] = minorWithout<1>(cache.rows[3], cache.minors12);
  cache.minors123[2] = minorWithout<2>(cache.rows[3], cache.minors12);
  cache.minors123[3] = minorWithout<3>(cache.rows[3], cache.minors12);
  cache.firstNew = cache.secondNew = cache.thirdNew = false;
}

// Unknown J from the cofactors of column J, each an exact integer.
template <int J>
float unknown(const int (&row4)[4], const MonoclinicSolverCache& cache, const float (&q)[5],
              float det) {
  constexpr int sign = (J % 2 == 0) ? 1 : -1;
  const int c1 = sign * minorWithout<J>(row4, cache.minors23);
  const int c2 = -sign * minorWithout<J>(row4, cache.minors13);
  const int c3 = sign * minorWithout<J>(row4, cache.minors12);
  const int c4 = -sign * cache.minors123[J];
  return (q[1] * static_cast<float>(c1) + q[2] * static_cast<float>(c2) +
          q[3] * static_cast<float>(c3) + q[4] * static_cast<float>(c4)) / det;
}

}  // namespace

bool solveMonoclinicTrial(const int (&triples)[5][3], const float (&q)[5], float& X, float& Y,
                          float& Z, float& U, MonoclinicSolverCache& cache,
                          const MonoclinicLimits& limits, float& determinant) {
  refresh(triples, cache);
  int row4[4];
  fillRow(triples[4], row4);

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

  // U²/(XZ) = 4·cos²β*; beyond the limit the angle exceeds MONO degrees.
  const float g = U * U / (X * Z);
  if (g - limits.monoBetaLimit > 0.0f) return false;
  const float s = 1.0f - 0.25f * g;
  determinant = Y * X * Z * s;
  if (determinant < limits.determinantLimit) return false;
  // X·s and Z·s are 1/a² and 1/c² in the form's units: the edges may not exceed CEM.
  if (X * s < limits.minimum || Z * s < limits.minimum) return false;
  if (limits.density->DENS - 0.00001f > 0.0f && !inDensityWindow(*limits.density, determinant))
    return false;
  return true;
}

}  // namespace kavri
