// 3 × 3 determinants used by both dominant zone tests.
#pragma once

namespace kavri {

// Rows (a1, a2, a3), (a4, a5, a6), (a7, a8, a9), in single precision.
float determinant3(float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
                   float a9);

// The same on 32-bit integers (exact for index products).
int integerDeterminant3(int i1, int i2, int i3, int i4, int i5, int i6, int i7, int i8, int i9);

}  // namespace kavri
