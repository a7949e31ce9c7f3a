// Which index triples of the general orthorhombic test are worth solving.
#pragma once

namespace kavri {

// Triples are (h, k, l). Base line 2 lies above base line 1, so its triple
// must be higher in some index; when two indices of triple 1 are equal, only
// one order of the matching indices of triple 2 is needed.
bool orthorhombicSecondTripleSkipped(const int (&first)[3], const int (&second)[3]);

// Base line 3 lies above base line 2, so its triple must be higher in some index.
bool orthorhombicThirdTripleSkipped(const int (&second)[3], const int (&third)[3]);

}  // namespace kavri
