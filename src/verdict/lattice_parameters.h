// The free parameters of a lattice system's reciprocal metric, for a refinement under its constraints.
#pragma once

#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::verdict {

// Q(hkl) = Σ p_j · f_j(hkl), linear in the parameters, with the basis
// functions of the conventional axes of each system:
//   cubic          h²+k²+l²
//   tetragonal     h²+k², l²
//   hexagonal      h²+hk+k², l²      (also a rhombohedral lattice in hexagonal axes)
//   orthorhombic   h², k², l²
//   monoclinic     h², k², l², hl    (b unique)
//   triclinic      h², k², l², hl, hk, kl
int parameterCount(LatticeSystem system);
void basisFunctions(LatticeSystem system, int h, int k, int l, double* values);

// The parameters of a metric that has the system's symmetry (equal terms
// are averaged, terms the system forbids are dropped).
std::vector<double> parametersOf(LatticeSystem system, const Matrix3& reciprocalMetric);
Matrix3 reciprocalMetricOf(LatticeSystem system, const std::vector<double>& parameters);

}  // namespace kavri::verdict
