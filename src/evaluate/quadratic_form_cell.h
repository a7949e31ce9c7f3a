// sin²θ of a reflection and the conversion of a quadratic form to the direct cell.
#pragma once

#include "core/crystal_system.h"
#include "core/quadratic_form.h"

namespace kavri {

// The form's sin²θ for (h, k, l); index products are formed in integers.
float computeSinSquared(const QuadraticForm& form, int system, int h, int k, int l);

// The same, inline, for loops that know their system: the switch folds away
// and every value takes the same operations in the same order.
[[gnu::always_inline]] inline float sinSquaredOf(const QuadraticForm& f, int system, int h, int k, int l) {
  switch (system) {
    case tetragonal:
      return f.A11 * static_cast<float>(h * h + k * k) + f.A22 * static_cast<float>(l * l);
    case orthorhombic:
      return f.A11 * static_cast<float>(h * h) + f.A22 * static_cast<float>(k * k) +
             f.A33 * static_cast<float>(l * l);
    case hexagonal:
      return f.A11 * static_cast<float>(h * h + h * k + k * k) + f.A22 * static_cast<float>(l * l);
    case monoclinic:
      return f.A11 * static_cast<float>(h * h) + f.A22 * static_cast<float>(k * k) +
             f.A33 * static_cast<float>(l * l) + f.A13 * static_cast<float>(h * l);
    case triclinic:
      return f.A11 * static_cast<float>(h * h) + f.A22 * static_cast<float>(k * k) +
             f.A33 * static_cast<float>(l * l) + f.A13 * static_cast<float>(h * l) +
             f.A12 * static_cast<float>(h * k) + f.A23 * static_cast<float>(k * l);
    default:
      return f.A11 * static_cast<float>(h * h + k * k + l * l);
  }
}

// Direct cell of a form (angles in radians). Returns the status: 1 valid, 0
// rejected (only the triclinic branch rejects, and only it sets the volume;
// the other branches leave cell.volume as the caller had it).
int cellFromQuadraticForm(const QuadraticForm& form, float wavelength, int system,
                          float maxCellEdge, float maxVolume, CellParameters& cell);

// The triclinic branch of cellFromQuadraticForm without the angles (left as
// the caller had them): the same checks, volume, edges and status, for the
// trial search, which needs the angles only of the trials it lists.
int triclinicCellWithoutAngles(const QuadraticForm& form, float wavelength, float maxCellEdge,
                               float maxVolume, CellParameters& cell);

// Fills in the angles the system fixes, computes the volume, converts the
// angles to degrees (an angle <= 0 gets 180 added).
void completeCell(int system, CellParameters& cell);

}  // namespace kavri
