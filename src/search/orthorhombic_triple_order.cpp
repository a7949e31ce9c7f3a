// Which index triples of the general orthorhombic test are worth solving.
#include "search/orthorhombic_triple_order.h"

namespace kavri {

bool orthorhombicSecondTripleSkipped(const int (&first)[3], const int (&second)[3]) {
  if (first[0] == first[1] && second[0] < second[1]) return true;
  if (first[1] == first[2] && second[1] < second[2]) return true;
  return first[0] >= second[0] && first[1] >= second[1] && first[2] >= second[2];
}

bool orthorhombicThirdTripleSkipped(const int (&second)[3], const int (&third)[3]) {
  return second[0] >= third[0] && second[1] >= third[1] && second[2] >= third[2];
}

}  // namespace kavri
