// The Niggli-reduced primitive cell of a lattice given by a conventional cell and its centring.
#include "verdict/reduced_cell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "verdict/centring_translations.h"
#include "verdict/niggli_reduction.h"

namespace kavri::verdict {

UnitCell reducedPrimitiveCell(const UnitCell& conventional, Centring centring) {
  const Matrix3 primitive = transformMetric(metricOf(conventional), primitiveFromCentred(centring));
  return cellOf(niggliReduce(primitive).metric);
}

namespace {

// Shortest vectors compared: the first few shells of a reduced cell.
constexpr int comparedVectors = 12;

// The lengths of the lattice vectors with indices up to 2 in the reduced
// basis, shortest first (a vector and its negative once). The shortest
// vectors of a reduced basis have such small indices.
std::vector<double> shortestVectorLengths(const UnitCell& reduced) {
  const Matrix3 g = metricOf(reduced);
  std::vector<double> lengths;
  for (int u = -2; u <= 2; ++u) {
    for (int v = -2; v <= 2; ++v) {
      for (int w = -2; w <= 2; ++w) {
        const bool first = u > 0 || (u == 0 && (v > 0 || (v == 0 && w > 0)));
        if (!first) continue;
        lengths.push_back(std::sqrt(reflectionQ(g, u, v, w)));
      }
    }
  }
  std::sort(lengths.begin(), lengths.end());
  lengths.resize(comparedVectors);
  return lengths;
}

}  // namespace

bool sameLattice(const UnitCell& x, const UnitCell& y, double relativeTolerance) {
  const double vx = volumeOf(x), vy = volumeOf(y);
  if (!(vx > 0.0 && vy > 0.0) || std::fabs(vx - vy) > 3.0 * relativeTolerance * vy) return false;
  const std::vector<double> lx = shortestVectorLengths(x), ly = shortestVectorLengths(y);
  for (int i = 0; i < comparedVectors; ++i) {
    if (std::fabs(lx[i] - ly[i]) > relativeTolerance * ly[i]) return false;
  }
  return true;
}

}  // namespace kavri::verdict
