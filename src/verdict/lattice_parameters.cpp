// The free parameters of a lattice system's reciprocal metric.
#include "verdict/lattice_parameters.h"

namespace kavri::verdict {

// Converts between a reciprocal metric and the independent numbers its lattice system leaves free
// in it. The functions share one parameter order per system, and parameter j multiplies value j of
// basisFunctions, so a change of order in one switch must be made in the others. Systems without a
// case of their own take the unconstrained six-parameter default.
int parameterCount(LatticeSystem system) {
  switch (system) {
    case LatticeSystem::cubic:
      return 1;
    case LatticeSystem::tetragonal:
    case LatticeSystem::hexagonal:
    case LatticeSystem::rhombohedral:
      return 2;
    case LatticeSystem::orthorhombic:
      return 3;
    case LatticeSystem::monoclinic:
      return 4;
    default:
      return 6;
  }
}

// Fills the first parameterCount(system) entries of f, so the caller must provide that much room.
// The products are formed in int before they become double, so an index must stay within 46340 in
// size.
void basisFunctions(LatticeSystem system, int h, int k, int l, double* f) {
  const double hh = h * h, kk = k * k, ll = l * l;
  switch (system) {
    case LatticeSystem::cubic:
      f[0] = hh + kk + ll;
      return;
    case LatticeSystem::tetragonal:
      f[0] = hh + kk;
      f[1] = ll;
      return;
    case LatticeSystem::hexagonal:
    case LatticeSystem::rhombohedral:
      f[0] = hh + h * k + kk;
      f[1] = ll;
      return;
    case LatticeSystem::orthorhombic:
      f[0] = hh;
      f[1] = kk;
      f[2] = ll;
      return;
    case LatticeSystem::monoclinic:
      f[0] = hh;
      f[1] = kk;
      f[2] = ll;
      f[3] = h * l;
      return;
    default:
      f[0] = hh;
      f[1] = kk;
      f[2] = ll;
      f[3] = h * l;
      f[4] = h * k;
      f[5] = k * l;
      return;
  }
}

std::vector<double> parametersOf(LatticeSystem system, const Matrix3& g) {
  switch (system) {
    case LatticeSystem::cubic:
      return {(g[0][0] + g[1][1] + g[2][2]) / 3.0};
    case LatticeSystem::tetragonal:
      return {(g[0][0] + g[1][1]) / 2.0, g[2][2]};
    // All three terms estimate the same parameter: G*11 = G*22 = 0.02 and G*12 = 0.01 give (0.02 +
    // 0.02 + 0.02) / 3 = 0.02.
    case LatticeSystem::hexagonal:
    case LatticeSystem::rhombohedral:
      // In hexagonal axes G*11 = G*22 = 2·G*12.
      return {(g[0][0] + g[1][1] + 2.0 * g[0][1]) / 3.0, g[2][2]};
    case LatticeSystem::orthorhombic:
      return {g[0][0], g[1][1], g[2][2]};
    case LatticeSystem::monoclinic:
      // The hl term collects both G*13 and G*31, hence the factor 2, which reciprocalMetricOf
      // halves again: 0.001 becomes 0.002 and returns as 0.001.
      return {g[0][0], g[1][1], g[2][2], 2.0 * g[0][2]};
    default:
      return {g[0][0], g[1][1], g[2][2], 2.0 * g[0][2], 2.0 * g[0][1], 2.0 * g[1][2]};
  }
}

Matrix3 reciprocalMetricOf(LatticeSystem system, const std::vector<double>& p) {
  switch (system) {
    case LatticeSystem::cubic:
      return {{{p[0], 0, 0}, {0, p[0], 0}, {0, 0, p[0]}}};
    case LatticeSystem::tetragonal:
      return {{{p[0], 0, 0}, {0, p[0], 0}, {0, 0, p[1]}}};
    case LatticeSystem::hexagonal:
    case LatticeSystem::rhombohedral:
      return {{{p[0], p[0] / 2.0, 0}, {p[0] / 2.0, p[0], 0}, {0, 0, p[1]}}};
    case LatticeSystem::orthorhombic:
      return {{{p[0], 0, 0}, {0, p[1], 0}, {0, 0, p[2]}}};
    case LatticeSystem::monoclinic:
      return {{{p[0], 0, p[3] / 2.0}, {0, p[1], 0}, {p[3] / 2.0, 0, p[2]}}};
    default:
      // The mixed terms come in the order hl, hk, kl, so p[3] goes to the corners and p[4] next to
      // the diagonal.
      return {{{p[0], p[4] / 2.0, p[3] / 2.0}, {p[4] / 2.0, p[1], p[5] / 2.0}, {p[3] / 2.0, p[5] / 2.0, p[2]}}};
  }
}

}  // namespace kavri::verdict
