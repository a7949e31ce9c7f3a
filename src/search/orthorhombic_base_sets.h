// The short list of base-line sets of the general orthorhombic test.
#pragma once

namespace kavri {

// Delivers set `position` into baseLines[1..3] and advances the position.
// Without SELECT the sets are (1,2,3) (1,2,4) (1,2,5) (1,3,4) (2,3,4) (1,2,6);
// with SELECT = S they are (S,1,2) (S,1,3) (S,2,3). Returns false and sets
// the position to 0 when the list has ended.
bool nextOrthorhombicBaseSet(int (&baseLines)[5], int& position, int SELECT);

// SELECT names a base line, so it must be 0 (no choice) or the number of an observed line.
bool orthorhombicSelectIsValid(int SELECT, int observedLineCount);

}  // namespace kavri
