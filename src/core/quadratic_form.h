// The quadratic form sin²θ(hkl) and the direct cell records.
#pragma once

namespace kavri {

// sin²θ = A11·h² + A22·k² + A33·l² + A13·h·l + A12·h·k + A23·k·l, with the
// wavelength folded in. For tetragonal and hexagonal forms A22 holds the l²
// coefficient and A33 is zero. The field order is the order of storage and of
// every report that writes the six slots.
struct QuadraticForm {
  float A11 = 0.0f;
  float A22 = 0.0f;
  float A33 = 0.0f;
  float A13 = 0.0f;
  float A12 = 0.0f;
  float A23 = 0.0f;

  // Slot n (1 to 6) in storage order.
  float& slot(int n) {
    float* slots[] = {&A11, &A22, &A33, &A13, &A12, &A23};
    return *slots[n - 1];
  }
  float slot(int n) const { return const_cast<QuadraticForm*>(this)->slot(n); }
};

// Direct cell: edges in Å, angles in radians straight from the form
// conversion and in degrees after completion, volume in Å³.
struct CellParameters {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;
  float volume = 0.0f;
};

// Standard deviations of a refined cell (Å and degrees).
struct CellDeviations {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  float alpha = 0.0f, beta = 0.0f, gamma = 0.0f;
};

}  // namespace kavri
