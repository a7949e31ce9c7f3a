// sin²θ of a reflection and the conversion of a quadratic form to the direct cell.
#pragma once

#include "core/quadratic_form.h"

namespace kavri {

// The form's sin²θ for (h, k, l); index products are formed in integers.
float computeSinSquared(const QuadraticForm& form, int system, int h, int k, int l);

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
