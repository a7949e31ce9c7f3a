// Cramer's rule for the four monoclinic base lines, with cached integer minors.
#include "search/monoclinic_solver.h"

namespace kavri {

namespace {

// Column pairs of the 2×2 minors, in the slot order of the cache.
constexpr int pairFirst[6] = {0, 0, 0, 1, 1, 2};
constexpr int pairSecond[6] = {1, 2, 3, 2, 3, 3};

// Triples (1 0 0) and (0 2 1) give the rows (1, 0, 0, 0) and (0, 4, 1, 0), hence the minors 4, 1,
// 0, 0, 0, 0. Proportional rows give six zeros.
void fillMinors(const int (&r)[4], const int (&s)[4], int (&minors)[6]) {
  for (int p = 0; p < 6; ++p) {
    const int a = pairFirst[p], b = pairSecond[p];
    minors[p] = r[a] * s[b] - r[b] * s[a];
  }
}

}  // namespace

void refreshMonoclinicSolverCache(const int (&triples)[5][3], MonoclinicSolverCache& cache) {
  using monoclinic_solver_detail::minorWithout;
  // A triple changed without its flag set would leave the old row and minors in use.
  const bool first = cache.firstNew, second = cache.secondNew, third = cache.thirdNew;
  if (!first && !second && !third) return;
  if (first) fillMonoclinicIndexRow(triples[1], cache.rows[1]);
  if (second) fillMonoclinicIndexRow(triples[2], cache.rows[2]);
  if (third) fillMonoclinicIndexRow(triples[3], cache.rows[3]);
  // Each pair is redone when either of its rows changed: a new third line alone keeps minors12 and
  // rebuilds the other two.
  if (first || second) fillMinors(cache.rows[1], cache.rows[2], cache.minors12);
  if (first || third) fillMinors(cache.rows[1], cache.rows[3], cache.minors13);
  if (second || third) fillMinors(cache.rows[2], cache.rows[3], cache.minors23);
  // These involve all three rows, so any flag makes them stale. They expand along row 3 over
  // minors12, which must therefore be current by now.
  cache.minors123[0] = minorWithout<0>(cache.rows[3], cache.minors12);
  cache.minors123[1] = minorWithout<1>(cache.rows[3], cache.minors12);
  cache.minors123[2] = minorWithout<2>(cache.rows[3], cache.minors12);
  cache.minors123[3] = minorWithout<3>(cache.rows[3], cache.minors12);
  cache.firstNew = cache.secondNew = cache.thirdNew = false;
}

bool solveMonoclinicTrial(const int (&triples)[5][3], const float (&q)[5], float& X, float& Y,
                          float& Z, float& U, MonoclinicSolverCache& cache,
                          const MonoclinicLimits& limits, float& determinant) {
  // Must come first, since the fourth-line solve reads the cached minors without looking at the
  // flags.
  refreshMonoclinicSolverCache(triples, cache);
  // Row 4 has no flag and is rebuilt on every call. On a false return the outputs may be partly
  // written: a zero determinant leaves all five untouched, a negative U sets U alone.
  int row4[4];
  fillMonoclinicIndexRow(triples[4], row4);
  return solveMonoclinicFourthLine(row4, q, X, Y, Z, U, cache, limits, determinant);
}

}  // namespace kavri
