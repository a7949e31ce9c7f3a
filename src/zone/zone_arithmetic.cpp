// Placeholder until the zone arithmetic lands.
#include "zone/zone_arithmetic.h"
namespace kavri {
float determinant3(float, float, float, float, float, float, float, float, float) { return 0.0f; }
int integerDeterminant3(int, int, int, int, int, int, int, int, int) { return 0; }
}  // namespace kavri
