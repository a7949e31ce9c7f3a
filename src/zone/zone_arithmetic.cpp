// 3 × 3 determinants for Cramer's rule in the dominant zone tests.
#include "zone/zone_arithmetic.h"

namespace kavri {

// Expanded along the first row; the same grouping in both versions, so the
// integer one tells exactly when the real system is singular.
float determinant3(float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
                   float a9) {
  return a1 * (a5 * a9 - a6 * a8) + a2 * (a6 * a7 - a4 * a9) + a3 * (a4 * a8 - a5 * a7);
}

int integerDeterminant3(int i1, int i2, int i3, int i4, int i5, int i6, int i7, int i8, int i9) {
  return i1 * (i5 * i9 - i6 * i8) + i2 * (i6 * i7 - i4 * i9) + i3 * (i4 * i8 - i5 * i7);
}

}  // namespace kavri
