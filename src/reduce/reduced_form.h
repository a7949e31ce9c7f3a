// The 44 reduced forms of International Tables A, Table 9.2.5.1, and the
// Bravais lattice of the metric symmetry each one implies.
#pragma once

#include "reduce/direct_metric.h"

namespace kavri {

enum class LatticeCode : int {
  cF = 1,
  hR = 2,
  cP = 3,
  cI = 4,
  tI = 5,
  oI = 6,
  mC = 7,
  tP = 8,
  hP = 9,
  oC = 10,
  aP = 11,
  oF = 12,
  oP = 13,
  mP = 14,
};

struct ReducedForm {
  int number = 44;
  LatticeCode code = LatticeCode::aP;
};

// Classifies a reduced, sorted metric of the given type (1 all products
// positive, 2 none positive) with equalities to within the tolerance.
ReducedForm classifyReducedForm(const DirectMetric& metric, int type, float tolerance);

}  // namespace kavri
