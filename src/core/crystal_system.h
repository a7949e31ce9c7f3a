// Crystal-system codes carried with every quadratic form and trial.
#pragma once

namespace kavri {

// The code selects the meaning of the form's slots everywhere. Fields hold it
// as a plain int because several operations give "any other value" a meaning
// (cubic in the cell conversion, triclinic in the trial table).
enum CrystalSystem : int {
  cubic = 1,
  tetragonal = 2,
  orthorhombic = 3,
  hexagonal = 4,
  monoclinic = 5,  // b the unique axis
  triclinic = 6,
};

}  // namespace kavri
