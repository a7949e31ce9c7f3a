// Which pairs of base-line triples the tetragonal and hexagonal tests solve.
#include "search/tetragonal_hexagonal_pair_filter.h"

#include "core/crystal_system.h"

namespace kavri {

int planeIndexSum(int system, int h, int k) {
  return system == hexagonal ? h * h + h * k + k * k : h * h + k * k;
}

bool basePairTried(int system, int h1, int k1, int l1, int h2, int k2, int l2) {
  return l2 > l1 || planeIndexSum(system, h2, k2) > planeIndexSum(system, h1, k1);
}

}  // namespace kavri
