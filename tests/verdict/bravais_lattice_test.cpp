// Centring conditions of the conventional cells.
#include "verdict/bravais_lattice.h"

#include <gtest/gtest.h>

namespace kavri::verdict {
namespace {

// Tables of known answers for the centring rules and the ranking of the Bravais types. Each
// centring is tried with reflections that tell it from its neighbours: (101) is allowed for B but
// not for A or C.
TEST(Centring, AllowedReflectionsFollowTheCentringVectors) {
  struct Case {
    Centring centring;
    int h, k, l;
    bool allowed;
  };
  // The R cases fix the obverse setting, -h + k + l = 3n: (104) gives 3 and is allowed, (102)
  // gives 1 and is not, though the reverse setting would allow it.
  const Case cases[] = {
      {Centring::P, 1, 0, 0, true},  {Centring::I, 1, 1, 0, true},  {Centring::I, 1, 0, 0, false},
      {Centring::F, 1, 1, 1, true},  {Centring::F, 2, 0, 0, true},  {Centring::F, 1, 1, 0, false},
      {Centring::C, 1, 1, 1, true},  {Centring::C, 1, 0, 1, false}, {Centring::A, 1, 0, 1, false},
      {Centring::A, 0, 1, 1, true},  {Centring::B, 1, 0, 1, true},  {Centring::B, 0, 1, 1, false},
      {Centring::R, 0, 1, 2, true},  {Centring::R, 1, 0, 4, true},  {Centring::R, 0, 0, 6, true},
      {Centring::R, 1, 0, 0, false}, {Centring::R, 0, 0, 3, true},  {Centring::R, 1, 0, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAllowedReflection(c.centring, c.h, c.k, c.l), c.allowed)
        << letterOf(c.centring) << " " << c.h << c.k << c.l;
  }
}

TEST(BravaisType, HolohedryRankOrdersTheLatticeSystems) {
  // The orders of the holohedries fall in this sequence: cubic 48, hexagonal 24, tetragonal 16,
  // rhombohedral 12, orthorhombic 8, monoclinic 4, triclinic 2. Only the comparisons are tested,
  // not these values.
  EXPECT_GT(symmetryRank(BravaisType::cF), symmetryRank(BravaisType::hP));
  EXPECT_GT(symmetryRank(BravaisType::hP), symmetryRank(BravaisType::tI));
  EXPECT_GT(symmetryRank(BravaisType::tP), symmetryRank(BravaisType::hR));
  EXPECT_GT(symmetryRank(BravaisType::hR), symmetryRank(BravaisType::oF));
  EXPECT_GT(symmetryRank(BravaisType::oC), symmetryRank(BravaisType::mC));
  EXPECT_GT(symmetryRank(BravaisType::mP), symmetryRank(BravaisType::aP));
  EXPECT_EQ(symbolOf(BravaisType::hR), "hR");
  EXPECT_EQ(standardCentringOf(BravaisType::oC), Centring::C);
}

}  // namespace
}  // namespace kavri::verdict
