// The fourteen Bravais lattice types, their crystal systems and centrings.
#pragma once

#include <string_view>

namespace kavri::verdict {

// Ordered from the highest symmetry down, so that a lower value means a
// higher holohedry (cubic first, triclinic last).
enum class BravaisType { cP, cI, cF, hP, tP, tI, hR, oP, oC, oI, oF, mP, mC, aP };

// The lattice centring of a conventional cell. R is a rhombohedral lattice
// described in hexagonal axes (obverse setting: −h + k + l = 3n).
enum class Centring { P, A, B, C, I, F, R };

enum class LatticeSystem { cubic, hexagonal, rhombohedral, tetragonal, orthorhombic, monoclinic, triclinic };

std::string_view symbolOf(BravaisType type);          // "cP", "oC", ...
std::string_view crystalSystemNameOf(BravaisType type);  // "cubic", ..., hR is "hexagonal" (trigonal R)
LatticeSystem latticeSystemOf(BravaisType type);
Centring standardCentringOf(BravaisType type);        // oC and mC give C, hR gives R
char letterOf(Centring centring);                     // 'P', 'A', ...
// Lattice points per conventional cell: 1, 2 (A B C I), 3 (R) or 4 (F).
int pointsPerCell(Centring centring);
// Rank of the holohedry by the order of its point group, higher for more
// symmetry: cubic (m-3m) 6, hexagonal (6/mmm) 5, tetragonal (4/mmm) 4,
// rhombohedral (-3m) 3, orthorhombic 2, monoclinic 1, triclinic 0.
int symmetryRank(BravaisType type);

// Whether the reflection hkl is allowed by the centring of a conventional cell.
bool isAllowedReflection(Centring centring, int h, int k, int l);

}  // namespace kavri::verdict
