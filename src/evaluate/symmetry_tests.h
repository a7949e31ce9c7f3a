// Tests of a refined orthorhombic form for higher metric symmetry.
#pragma once

#include "core/quadratic_form.h"

namespace kavri {

// What the symmetry tests found: the form and system to evaluate instead,
// and the report line that says which test held.
struct SymmetryFinding {
  int found = 0;
  QuadraticForm form;
  int system = 0;
  const char* message = "";
};

// Compares the three diagonal coefficients of an orthorhombic form: two
// equal ones make the cell tetragonal (three cubic), and one three times
// another marks the orthohexagonal setting of a hexagonal cell. The first
// test that holds decides. Equal means within 0.00015, or with `relative`
// within relativeSymmetryTolerance of the larger coefficient.
SymmetryFinding testOrthorhombicSymmetry(const QuadraticForm& form, int relative = 0);

}  // namespace kavri
