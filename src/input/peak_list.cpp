// A peak list as the front end reads it from any file format.
#include "input/peak_list.h"

namespace kavri::input {

bool isAngleUnit(PositionUnit unit) { return unit == PositionUnit::theta || unit == PositionUnit::twoTheta; }

const char* unitName(PositionUnit unit) {
  switch (unit) {
    case PositionUnit::sinSquareTheta:
      return "sin2theta";
    case PositionUnit::inverseDSquared:
      return "1/d2";
    case PositionUnit::theta:
      return "theta";
    case PositionUnit::twoTheta:
      return "2theta";
    default:
      return "d";
  }
}

}  // namespace kavri::input
