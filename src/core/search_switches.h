// Switches of the search that a caller may turn on; all off is the search as the dialog and batch mode run it.
#pragma once

namespace kavri {

// Several tests of the search compare coefficients of sin²θ against
// absolute tolerances. sin²θ scales with λ² and coefficients with 1/a², so
// the same tolerance is loose for large cells and short wavelengths and
// tight for small ones. These switches make the tests relative to the size
// of the coefficients compared, and mend two ways a good cell is lost.
// The readings of a run keep them; nothing in the search sets them.
struct SearchSwitches {
  // The orthorhombic symmetry tests take two coefficients as equal within
  // relativeSymmetryTolerance of the larger, not within 0.00015.
  int relativeSymmetryTests = 0;
  // The trial table's duplicate test compares each value within
  // relativeDuplicateTolerance of its size, not within 0.00005.
  int relativeDuplicateTest = 0;
  // A monoclinic form counts as orthorhombic when |cos β*| is at most
  // relativeCrossTermLimit, not when |A13| is at most D1.
  int relativeCrossTermTest = 0;
  // A candidate whose symmetry restart fails is evaluated again, without
  // the restart, in the system it came from.
  int reevaluateSpoiledCandidates = 0;
  // After a tetragonal or hexagonal solution the next reading sets KS=0
  // only, so that the tetragonal and hexagonal tests run again.
  int keepUniaxialTestsOnReread = 0;
};

// Tolerances of the relative tests. At Cu Kα the coefficients of cells of
// 3 to 10 Å lie between 0.066 and 0.006; the absolute tolerances amount to
// 0.2 % to 2.5 % of them for symmetry and 0.08 % to 0.8 % for duplicates, and
// an |A13| of D1 to 0.003 to 0.03 in cos β*. The relative ones hold those
// figures at the small-cell end for every cell and wavelength.
constexpr float relativeSymmetryTolerance = 0.0025f;
constexpr float relativeDuplicateTolerance = 0.0008f;
constexpr float relativeCrossTermLimit = 0.003f;

}  // namespace kavri
