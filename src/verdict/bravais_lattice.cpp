// The fourteen Bravais lattice types, their crystal systems and centrings.
#include "verdict/bravais_lattice.h"

namespace kavri::verdict {
namespace {

// Holds one row of facts for each lattice type and answers lookups from it by enum value, with
// separate rules for what a centring does to lattice points and reflections. The lookups index
// their tables directly, without a range check, so the argument must be a genuine enumerator. The
// rhombohedral type is the one row whose name and system differ: it gives hexagonal as its name
// but rhombohedral as its system.
struct LatticeFacts {
  std::string_view symbol;
  std::string_view systemName;
  LatticeSystem system;
  Centring centring;
  int rank;
};

const LatticeFacts& factsOf(BravaisType type) {
  static constexpr LatticeFacts facts[] = {
      {"cP", "cubic", LatticeSystem::cubic, Centring::P, 6},
      {"cI", "cubic", LatticeSystem::cubic, Centring::I, 6},
      {"cF", "cubic", LatticeSystem::cubic, Centring::F, 6},
      {"hP", "hexagonal", LatticeSystem::hexagonal, Centring::P, 5},
      {"tP", "tetragonal", LatticeSystem::tetragonal, Centring::P, 4},
      {"tI", "tetragonal", LatticeSystem::tetragonal, Centring::I, 4},
      {"hR", "hexagonal", LatticeSystem::rhombohedral, Centring::R, 3},
      {"oP", "orthorhombic", LatticeSystem::orthorhombic, Centring::P, 2},
      {"oC", "orthorhombic", LatticeSystem::orthorhombic, Centring::C, 2},
      {"oI", "orthorhombic", LatticeSystem::orthorhombic, Centring::I, 2},
      {"oF", "orthorhombic", LatticeSystem::orthorhombic, Centring::F, 2},
      {"mP", "monoclinic", LatticeSystem::monoclinic, Centring::P, 1},
      {"mC", "monoclinic", LatticeSystem::monoclinic, Centring::C, 1},
      {"aP", "triclinic", LatticeSystem::triclinic, Centring::P, 0},
  };
  // The enum value is the row index, so the rows must stay in the order of BravaisType, and a new
  // type needs its row at the same position.
  return facts[static_cast<int>(type)];
}

bool even(int n) { return n % 2 == 0; }

}  // namespace

std::string_view symbolOf(BravaisType type) { return factsOf(type).symbol; }
std::string_view crystalSystemNameOf(BravaisType type) { return factsOf(type).systemName; }
LatticeSystem latticeSystemOf(BravaisType type) { return factsOf(type).system; }
Centring standardCentringOf(BravaisType type) { return factsOf(type).centring; }
int symmetryRank(BravaisType type) { return factsOf(type).rank; }

char letterOf(Centring centring) {
  // Same order as Centring: A has value 1 and picks the second letter.
  static constexpr char letters[] = {'P', 'A', 'B', 'C', 'I', 'F', 'R'};
  return letters[static_cast<int>(centring)];
}

int pointsPerCell(Centring centring) {
  switch (centring) {
    case Centring::P:
      return 1;
    case Centring::R:
      return 3;
    case Centring::F:
      return 4;
    default:
      return 2;
  }
}

bool isAllowedReflection(Centring centring, int h, int k, int l) {
  switch (centring) {
    case Centring::A:
      return even(k + l);
    case Centring::B:
      return even(h + l);
    case Centring::C:
      return even(h + k);
    case Centring::I:
      return even(h + k + l);
    case Centring::F:
      return even(h + k) && even(h + l) && even(k + l);
    case Centring::R:
      // In C++ the remainder of a negative sum is negative or 0, so comparing with 0 works for
      // either sign: 101 gives 0 and is allowed, 100 gives -1 and is not.
      return (-h + k + l) % 3 == 0;
    default:
      return true;
  }
}

}  // namespace kavri::verdict
