// Changes of basis and refined-cell errors for the tests of the lattice arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "verdict/cell_geometry.h"
#include "verdict/integer_matrix.h"

namespace kavri::verdict::testing {

// Hand-picked bases of the same lattice: a cyclic permutation, a swap with all signs
// changed, sign changes that turn obtuse angles acute, shears and skewed bases with
// entries up to ±3, and one left-handed basis (a cell's six numbers do not tell).
inline const std::vector<IntegerMatrix3>& awkwardBases() {
  static const std::vector<IntegerMatrix3> bases = {
      {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},      {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
      {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},    {{{1, 2, 0}, {0, 1, 0}, {0, -1, 1}}},
      {{{3, 2, 0}, {1, 1, 0}, {0, 2, 1}}},      {{{2, -1, 3}, {1, 0, 2}, {-1, 1, 0}}},
      {{{1, -2, 2}, {0, 1, -1}, {-1, 3, -2}}},  {{{2, 3, 1}, {1, 2, 1}, {1, 1, 1}}},
      {{{2, 1, 1}, {1, 1, 0}, {3, 1, 1}}},
  };
  return bases;
}

// A random basis change of determinant +1 with entries of at most `largest`: row
// additions and subtractions, then a cyclic permutation.
inline IntegerMatrix3 randomUnimodular(std::mt19937& rng, int largest) {
  std::uniform_int_distribution<int> row(0, 2), sign(0, 1);
  IntegerMatrix3 m = integerIdentity();
  for (int step = 0; step < 40; ++step) {
    const int target = row(rng), source = (target + 1 + sign(rng)) % 3, factor = sign(rng) ? 1 : -1;
    IntegerMatrix3 next = m;
    for (int k = 0; k < 3; ++k) next[target][k] += factor * m[source][k];
    bool small = true;
    for (int k = 0; k < 3; ++k) small = small && std::abs(next[target][k]) <= largest;
    if (small) m = next;
  }
  const int shift = row(rng);
  return {m[shift], m[(shift + 1) % 3], m[(shift + 2) % 3]};
}

// The errors of a least-squares refined cell: each edge off by up to `edge` relative,
// each angle by up to `angle` degrees.
inline UnitCell withErrors(UnitCell cell, std::mt19937& rng, double edge, double angle) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  cell.a *= 1.0 + edge * unit(rng);
  cell.b *= 1.0 + edge * unit(rng);
  cell.c *= 1.0 + edge * unit(rng);
  cell.alpha += angle * unit(rng);
  cell.beta += angle * unit(rng);
  cell.gamma += angle * unit(rng);
  return cell;
}

// The cell as a listing prints a refined cell: edges to 1e-4 Å, angles to 1e-3°.
inline UnitCell asPrinted(const UnitCell& cell) {
  auto round = [](double x, double step) { return std::round(x / step) * step; };
  return {round(cell.a, 1e-4),     round(cell.b, 1e-4),    round(cell.c, 1e-4),
          round(cell.alpha, 1e-3), round(cell.beta, 1e-3), round(cell.gamma, 1e-3)};
}

// The largest entry of the difference of two metrics, relative to the largest entry.
inline double relativeDifference(const Matrix3& g, const Matrix3& h) {
  double largest = 0.0, difference = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      largest = std::max(largest, std::fabs(g[i][j]));
      difference = std::max(difference, std::fabs(g[i][j] - h[i][j]));
    }
  }
  return difference / largest;
}

}  // namespace kavri::verdict::testing
