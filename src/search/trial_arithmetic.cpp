// The solvers of the trial equations, the zone-fit scans and the density window.
#include "search/trial_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "report/run_ended.h"
#include "search/index_enumerators.h"

namespace kavri {

bool canFollow(int h1, int k1, int l1, int h2, int k2, int l2) {
  return h1 < 0 || l1 < l2 || k1 < k2 || h1 < std::abs(h2);
}

bool solveTwoParameterTrial(int h1, int k1, int l1, int h2, int k2, int l2, int system,
                            float q1, float q2, float& X, float& Y, float xMin, float yMin) {
  if (system == orthorhombic || system == monoclinic) {
    // These forms have three or four coefficients; a caller passing them is a
    // programming error, not a property of the data.
    endRun(RunEnded::Reason::error);
  }
  if (system != tetragonal && system != hexagonal) {
    const int n = h1 * h1 + k1 * k1 + l1 * l1;
    if (n == 0) return false;
    X = q1 / static_cast<float>(n);
    return X - xMin > 0.0f;
  }
  int a1 = h1 * h1 + k1 * k1;
  int a2 = h2 * h2 + k2 * k2;
  if (system == hexagonal) {
    a1 += h1 * k1;
    a2 += h2 * k2;
  }
  const int c1 = l1 * l1;
  const int c2 = l2 * l2;
  const int d = a1 * c2 - a2 * c1;
  if (d == 0) return false;
  const float det = static_cast<float>(d);
  X = (q1 * static_cast<float>(c2) - q2 * static_cast<float>(c1)) / det;
  if (X - xMin <= 0.0f) return false;
  Y = (q2 * static_cast<float>(a1) - q1 * static_cast<float>(a2)) / det;
  return Y - yMin > 0.0f;
}

bool solveZoneTrial(int h1, int k1, int h2, int k2, float q1, float q2, float& X, float& Y,
                    float minimum) {
  const int hh1 = h1 * h1, kk1 = k1 * k1, hh2 = h2 * h2, kk2 = k2 * k2;
  const int d = hh1 * kk2 - hh2 * kk1;
  if (d == 0) return false;
  const float det = static_cast<float>(d);
  X = (q1 * static_cast<float>(kk2) - q2 * static_cast<float>(kk1)) / det;
  if (X - minimum <= 0.0f) return false;
  Y = (q2 * static_cast<float>(hh1) - q1 * static_cast<float>(hh2)) / det;
  return Y - minimum > 0.0f;
}

namespace {

// Slots of OrthorhombicSolverCache::minors: the squared indices of base lines 1
// and 2 and the three 2×2 minors of those two rows.
enum OrthorhombicCacheSlot { hh1, kk1, ll1, hh2, kk2, ll2, minorKL, minorHL, minorHK };

}  // namespace

// Cramer's rule on qi = X·hi² + Y·ki² + Z·li². The cofactors are exact
// integers; only their dot products with q are real, so the cached minors of
// rows 1 and 2 give the same results as a fresh solve.
bool solveOrthorhombicTrial(int h1, int k1, int l1, int h2, int k2, int l2, int h3, int k3, int l3,
                            float q1, float q2, float q3, float& X, float& Y, float& Z,
                            OrthorhombicSolverCache& cache, float minimum) {
  int* m = cache.minors;
  if (cache.firstNew) {
    m[hh1] = h1 * h1;
    m[kk1] = k1 * k1;
    m[ll1] = l1 * l1;
  }
  if (cache.firstNew || cache.secondNew) {
    m[hh2] = h2 * h2;
    m[kk2] = k2 * k2;
    m[ll2] = l2 * l2;
    m[minorKL] = m[kk1] * m[ll2] - m[kk2] * m[ll1];
    m[minorHL] = m[hh1] * m[ll2] - m[hh2] * m[ll1];
    m[minorHK] = m[hh1] * m[kk2] - m[hh2] * m[kk1];
  }
  cache.firstNew = false;
  cache.secondNew = false;

  const int hh3 = h3 * h3, kk3 = k3 * k3, ll3 = l3 * l3;
  const int d = hh3 * m[minorKL] - kk3 * m[minorHL] + ll3 * m[minorHK];
  if (d == 0) return false;
  const float det = static_cast<float>(d);

  const int x1 = m[kk2] * ll3 - kk3 * m[ll2];
  const int x2 = kk3 * m[ll1] - m[kk1] * ll3;
  X = (q1 * static_cast<float>(x1) + q2 * static_cast<float>(x2) +
       q3 * static_cast<float>(m[minorKL])) / det;
  if (X - minimum <= 0.0f) return false;

  const int y1 = m[ll2] * hh3 - ll3 * m[hh2];
  const int y2 = ll3 * m[hh1] - m[ll1] * hh3;
  Y = (q1 * static_cast<float>(y1) + q2 * static_cast<float>(y2) -
       q3 * static_cast<float>(m[minorHL])) / det;
  if (Y - minimum <= 0.0f) return false;

  const int z1 = m[hh2] * kk3 - hh3 * m[kk2];
  const int z2 = hh3 * m[kk1] - m[hh1] * kk3;
  Z = (q1 * static_cast<float>(z1) + q2 * static_cast<float>(z2) +
       q3 * static_cast<float>(m[minorHK])) / det;
  return Z - minimum > 0.0f;
}

namespace {

float zoneTolerance(float q, float D1, float D2, float SSQTL) { return q <= SSQTL ? D1 : D2; }

// Whether some (a, b) of the pair enumeration gives X·a² + Y·b² + W·a·b within
// the tolerance of line value Q.
bool zoneIndexes(float Q, float X, float Y, float W, int aMax, int bMax, int sumMax, int mode,
                 float D1, float D2, float SSQTL) {
  int a = 0, b = 0;
  while (nextIndexPair(aMax, bMax, sumMax, mode, a, b)) {
    const float q = X * static_cast<float>(a * a) + Y * static_cast<float>(b * b) +
                    W * static_cast<float>(a * b);
    if (std::fabs(Q - q) <= zoneTolerance(q, D1, D2, SSQTL)) return true;
  }
  return false;
}

}  // namespace

int firstLineOutsideZone(const float* Q, float X, float Y, int testLineCount, float D1, float D2,
                         float SSQTL) {
  for (int i = 3; i <= testLineCount; ++i) {
    if (!zoneIndexes(Q[i], X, Y, 0.0f, 5, 5, 10, 1, D1, D2, SSQTL)) return i;
  }
  return 0;
}

int nextLineOutsideZone(const float* Q, float X, float Y, float W, int firstLine,
                        int testLineCount, float D1, float D2, float SSQTL) {
  for (int i = std::max(firstLine, 1); i <= testLineCount; ++i) {
    if (!zoneIndexes(Q[i], X, Y, W, 4, 4, 6, 2, D1, D2, SSQTL)) return i;
  }
  return 0;
}

bool inDensityWindow(const RunParameters& params, float determinant) {
  const int zCount = std::min(params.densityZCount, maxDensityZ);
  for (int z = 1; z <= zCount; ++z) {
    if (params.detMinForZ[z] <= determinant && determinant <= params.detMaxForZ[z]) return true;
  }
  return false;
}

}  // namespace kavri
