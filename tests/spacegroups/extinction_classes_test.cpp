// The extinction classes built from gemmi's tables: their number per lattice, their groups, their absences, the change of axes.
#include "spacegroups/extinction_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "spacegroups/setting_table.h"

namespace kavri::spacegroups {
namespace {

using verdict::Centring;
using verdict::LatticeSystem;

// A cell of the lattice with no accidental equalities of Q, and every
// reflection up to indices of about 12: more than any reflection condition
// needs to show itself (the longest period, 6n, along 00l).
struct LatticeCase {
  const char* name;
  LatticeSystem system;
  Centring centring;
  verdict::UnitCell cell;
  int classes;  // the extinction symbols International Tables A (Part 3) lists for the lattice
};

// GoogleTest finds this by argument-dependent lookup and prints the lattice's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const LatticeCase& c, std::ostream* out) { *out << c.name; }

// The Q limit follows the longest edge, so that axis reaches the highest index. With right angles
// and Q as 1/d², index n along an edge L has Q = n²/L², and the limit 1.2 · 144/L² admits n up to
// √172.8, about 13. Shorter edges stop earlier: for the mP cell (c = 9.7, limit about 1.84) k
// along b = 8.3 ends at 11.
ReflectionSet reflectionsOf(const LatticeCase& c) {
  const verdict::Matrix3 reciprocal = verdict::reciprocalMetricOf(c.cell);
  return reflectionsUpTo(reciprocal, c.centring, std::pow(12.0 / std::max({c.cell.a, c.cell.b, c.cell.c}), 2) * 1.2);
}

// Searches the groups each class holds, not the symbol of the class itself, so a class is found
// under any of its members. The pointer leads into the caller's vector and lives only as long as
// that does; null means that no class holds the symbol.
const ExtinctionClass* classHolding(const std::vector<ExtinctionClass>& classes, const std::string& symbol) {
  for (const ExtinctionClass& c : classes) {
    for (const SpaceGroupName& g : c.spaceGroups) {
      if (g.symbol == symbol) return &c;
    }
  }
  return nullptr;
}

// The flags of a class run parallel to the reflections, so the set must be the very one the
// classes were built from; another set would pair the flags with the wrong indices.
bool allowed(const ExtinctionClass& c, const ReflectionSet& set, int h, int k, int l) {
  for (std::size_t i = 0; i < set.reflections.size(); ++i) {
    const Reflection& r = set.reflections[i];
    // A reflection and its inverse share their absence, so either sign may stand in the list.
    // Other equivalents are not tried: asking for 200 does not find 020, even in a cubic lattice.
    if ((r.h == h && r.k == k && r.l == l) || (r.h == -h && r.k == -k && r.l == -l)) return c.allowed[i];
  }
  // A reflection outside the set fails the test here, because the false returned below would
  // otherwise satisfy an EXPECT_FALSE.
  ADD_FAILURE() << "no reflection " << h << " " << k << " " << l;
  return false;
}

class ClassCount : public ::testing::TestWithParam<LatticeCase> {};

TEST_P(ClassCount, IsTheNumberOfExtinctionSymbolsOfTheLattice) {
  const LatticeCase& c = GetParam();
  const ReflectionSet set = reflectionsOf(c);
  // Absences are what tell the classes apart, so the count below means nothing without
  // reflections.
  ASSERT_FALSE(set.reflections.empty());
  const std::vector<ExtinctionClass> classes = extinctionClassesOf(fittingSettings(c.system, c.centring), set, c.cell);
  EXPECT_EQ(static_cast<int>(classes.size()), c.classes);
  for (const ExtinctionClass& x : classes) {
    EXPECT_FALSE(x.spaceGroups.empty()) << x.symbol;
    // The space-group types are numbered 1 to 230.
    for (const SpaceGroupName& g : x.spaceGroups) EXPECT_TRUE(g.number >= 1 && g.number <= 230) << g.symbol;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lattices, ClassCount,
    ::testing::Values(LatticeCase{"aP", LatticeSystem::triclinic, Centring::P, {5.1, 6.3, 7.7, 81, 97, 104}, 1},
                      LatticeCase{"mP", LatticeSystem::monoclinic, Centring::P, {7.1, 8.3, 9.7, 90, 101.3, 90}, 8},
                      LatticeCase{"mC", LatticeSystem::monoclinic, Centring::C, {12.2, 3.9, 5.8, 90, 103.8, 90}, 2},
                      LatticeCase{"cP", LatticeSystem::cubic, Centring::P, {6.1, 6.1, 6.1, 90, 90, 90}, 7},
                      LatticeCase{"cI", LatticeSystem::cubic, Centring::I, {8.3, 8.3, 8.3, 90, 90, 90}, 5},
                      LatticeCase{"cF", LatticeSystem::cubic, Centring::F, {10.3, 10.3, 10.3, 90, 90, 90}, 5},
                      LatticeCase{"hP", LatticeSystem::hexagonal, Centring::P, {6.2, 6.2, 9.1, 90, 90, 120}, 7},
                      LatticeCase{"hR", LatticeSystem::rhombohedral, Centring::R, {4.8, 4.8, 13.0, 90, 90, 120}, 2}),
    [](const ::testing::TestParamInfo<LatticeCase>& info) { return std::string(info.param.name); });

TEST(ExtinctionClasses, PTwoOneOverCHasItsTwoConditionsAndNoOtherGroup) {
  // The class count is only filled in to complete the struct; ClassCount is the test that compares
  // it.
  const LatticeCase c{"mP", LatticeSystem::monoclinic, Centring::P, {7.1, 8.3, 9.7, 90, 101.3, 90}, 8};
  const ReflectionSet set = reflectionsOf(c);
  const auto classes = extinctionClassesOf(fittingSettings(c.system, c.centring), set, c.cell);
  const ExtinctionClass* p21c = classHolding(classes, "P 1 21/c 1");
  ASSERT_NE(p21c, nullptr);
  // Screw axis and glide plane together leave group 14 alone in its class, one of the few groups
  // that absences determine fully.
  ASSERT_EQ(p21c->spaceGroups.size(), 1u);
  EXPECT_EQ(p21c->spaceGroups[0].number, 14);
  EXPECT_EQ(p21c->symbol, "P 1 21/c 1");
  EXPECT_FALSE(p21c->settingChange);
  EXPECT_FALSE(allowed(*p21c, set, 0, 1, 0));  // 0k0: k = 2n
  // 101 also tells the c glide from an n glide: h + l = 2 is even, so n would allow it, while l =
  // 1 is odd and c forbids it.
  EXPECT_FALSE(allowed(*p21c, set, 1, 0, 1));  // h0l: l = 2n
  // An even h with an odd, negative l: the condition looks at l alone, whatever its sign.
  EXPECT_FALSE(allowed(*p21c, set, 2, 0, -3));
  EXPECT_TRUE(allowed(*p21c, set, 0, 2, 0));
  // The counterpart of 101: l = 2 is even, though h + l = 3 would be forbidden by an n glide.
  EXPECT_TRUE(allowed(*p21c, set, 1, 0, 2));
  // A general reflection, neither on 0k0 nor in h0l, so neither condition touches it.
  EXPECT_TRUE(allowed(*p21c, set, 1, 1, 1));
  // Pc and P2/c share the glide's condition only.
  const ExtinctionClass* pc = classHolding(classes, "P 1 c 1");
  ASSERT_NE(pc, nullptr);
  // Comparing the pointers shows that both symbols sit in one and the same class, not in two
  // classes with equal flags.
  EXPECT_EQ(pc, classHolding(classes, "P 1 2/c 1"));
  // Without a screw axis nothing forbids an odd k on 0k0; this separates the class from that of P
  // 1 21/c 1.
  EXPECT_TRUE(allowed(*pc, set, 0, 1, 0));
}

TEST(ExtinctionClasses, PTwoOneOverNIsPTwoOneOverCInOtherCellAxes) {
  const LatticeCase c{"mP", LatticeSystem::monoclinic, Centring::P, {7.1, 8.3, 9.7, 90, 101.3, 90}, 8};
  const auto classes = extinctionClassesOf(fittingSettings(c.system, c.centring), reflectionsOf(c), c.cell);
  const ExtinctionClass* p21n = classHolding(classes, "P 1 21/n 1");
  ASSERT_NE(p21n, nullptr);
  // The change is dereferenced from here on, so a missing one has to end the test.
  ASSERT_TRUE(p21n->settingChange);
  EXPECT_EQ(p21n->settingChange->symbol, "P 1 21/c 1");
  // Determinant +1 means the new axes span the same lattice with the same handedness, which is why
  // the volume below must agree.
  EXPECT_EQ(verdict::determinant(p21n->settingChange->basis), 1);
  const verdict::UnitCell& turned = p21n->settingChange->cell;
  EXPECT_NEAR(verdict::volumeOf(turned), verdict::volumeOf(c.cell), 1e-6);
  EXPECT_NEAR(turned.b, c.cell.b, 1e-9);  // the unique axis stays
  // The glide of P 1 21/n 1 runs along a + c; P 1 21/c 1 wants it along c'.
  const auto& row = p21n->settingChange->basis[2];
  EXPECT_TRUE(row[0] != 0 && row[2] != 0 && row[1] == 0) << p21n->settingChange->axes;
}

TEST(ExtinctionClasses, PbnmIsPnmaWithTheAxesTurned) {
  const LatticeCase c{"oP", LatticeSystem::orthorhombic, Centring::P, {4.75, 10.19, 5.98, 90, 90, 90}, 0};
  const auto classes = extinctionClassesOf(fittingSettings(c.system, c.centring), reflectionsOf(c), c.cell);
  const ExtinctionClass* pbnm = classHolding(classes, "P b n m");
  ASSERT_NE(pbnm, nullptr);
  EXPECT_EQ(pbnm->symbol, "P b n m");
  ASSERT_TRUE(pbnm->settingChange);
  EXPECT_EQ(pbnm->settingChange->symbol, "P n m a");
  // Forsterite: Pbnm 4.75 × 10.19 × 5.98 Å is Pnma 10.19 × 5.98 × 4.75 Å.
  EXPECT_EQ(pbnm->settingChange->axes, "a' = b, b' = c, c' = a");
  EXPECT_NEAR(pbnm->settingChange->cell.a, 10.19, 1e-9);
  EXPECT_NEAR(pbnm->settingChange->cell.b, 5.98, 1e-9);
  EXPECT_NEAR(pbnm->settingChange->cell.c, 4.75, 1e-9);
  // Both symbols are sought in the list for one cell: on unchanged axes P b n m and P n m a put
  // their conditions on different zones, so they form separate classes, and only the first needs a
  // change of axes.
  const ExtinctionClass* pnma = classHolding(classes, "P n m a");
  ASSERT_NE(pnma, nullptr);
  EXPECT_FALSE(pnma->settingChange);
}

TEST(ExtinctionClasses, TheDiamondGlideClassHoldsFdThreeAndFdThreeM) {
  const LatticeCase c{"cF", LatticeSystem::cubic, Centring::F, {5.43, 5.43, 5.43, 90, 90, 90}, 5};
  const ReflectionSet set = reflectionsOf(c);
  const auto classes = extinctionClassesOf(fittingSettings(c.system, c.centring), set, c.cell);
  const ExtinctionClass* fd3m = classHolding(classes, "F d -3 m");
  ASSERT_NE(fd3m, nullptr);
  EXPECT_EQ(fd3m->symbol, "F d -3 m");
  std::vector<int> numbers;
  for (const SpaceGroupName& g : fd3m->spaceGroups) numbers.push_back(g.number);
  // The comparison includes the order, so the groups must come by ascending number and no group
  // may appear twice.
  EXPECT_EQ(numbers, (std::vector<int>{203, 227}));
  // By the cubic symmetry 200 stands for 020, where k + l = 2 is no multiple of 4; the 400 below
  // gives 4.
  EXPECT_FALSE(allowed(*fd3m, set, 2, 0, 0));  // 0kl: k + l = 4n
  EXPECT_TRUE(allowed(*fd3m, set, 4, 0, 0));
  EXPECT_TRUE(allowed(*fd3m, set, 2, 2, 2));   // absent in silicon by its atoms, not by the group
}

// The absence test runs only on reflections some rotation of the lattice
// leaves alone: on every other one no setting may find an absence.
TEST(FittingSettings, OnlyReflectionsOnASymmetryElementsZoneOrRowAreEverAbsent) {
  // All fourteen Bravais lattices, each in one choice of centring.
  const std::pair<LatticeSystem, Centring> lattices[] = {
      {LatticeSystem::triclinic, Centring::P},   {LatticeSystem::monoclinic, Centring::P},
      {LatticeSystem::monoclinic, Centring::C},  {LatticeSystem::orthorhombic, Centring::P},
      {LatticeSystem::orthorhombic, Centring::C}, {LatticeSystem::orthorhombic, Centring::I},
      {LatticeSystem::orthorhombic, Centring::F}, {LatticeSystem::tetragonal, Centring::P},
      {LatticeSystem::tetragonal, Centring::I},  {LatticeSystem::rhombohedral, Centring::R},
      {LatticeSystem::hexagonal, Centring::P},   {LatticeSystem::cubic, Centring::P},
      {LatticeSystem::cubic, Centring::I},       {LatticeSystem::cubic, Centring::F}};
  for (const auto& [system, centring] : lattices) {
    const std::vector<FittingSetting>& settings = fittingSettings(system, centring);
    EXPECT_FALSE(settings.empty()) << verdict::letterOf(centring);
    // Starting h at 0 loses nothing, since hkl and its inverse are absent together. Indices up to
    // 6 cover a full period of the longest condition, 6n.
    for (int h = 0; h <= 6; ++h) {
      for (int k = -6; k <= 6; ++k) {
        for (int l = -6; l <= 6; ++l) {
          // Centring absences hold for every setting and say nothing about its symmetry elements,
          // so they are skipped. What remains is moved by each rotation; an operation can
          // extinguish only a reflection its rotation leaves unchanged, as a 2₁ axis along b does
          // with 0k0 for odd k.
          if (!verdict::isAllowedReflection(centring, h, k, l) || fixedByHolohedry(system, h, k, l)) continue;
          for (const FittingSetting& s : settings) {
            // ASSERT rather than EXPECT: one wrong setting could otherwise report hundreds of
            // reflections.
            ASSERT_FALSE(s.operations.is_systematically_absent({h, k, l}))
                << s.group->hm << " " << h << " " << k << " " << l;
          }
        }
      }
    }
  }
}

TEST(FittingSettings, EveryOrientationOfAnOrthorhombicGroupFitsTheCell) {
  // Pna21 in its six settings of the tables, all of them on the cell as it stands.
  int settingsOfPna21 = 0;
  for (const FittingSetting& s : fittingSettings(LatticeSystem::orthorhombic, Centring::P)) {
    // The six settings are the six ways to assign three different axes, so a count below 6 means
    // that some orientation of the cell would go untested.
    if (s.group->number == 33 && s.asItStands()) ++settingsOfPna21;
  }
  EXPECT_EQ(settingsOfPna21, 6);
}

TEST(AxesText, WritesTheNewAxesInTheOldOnes) {
  // Each row gives one new axis: zero coefficients are left out, a coefficient of 1 shows no
  // digit, and a sum is written without spaces.
  EXPECT_EQ(axesText({{{-1, 0, 0}, {0, -1, 0}, {1, 0, 1}}}), "a' = -a, b' = -b, c' = a+c");
  EXPECT_EQ(axesText({{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}), "a' = c, b' = a, c' = b");
}

}  // namespace
}  // namespace kavri::spacegroups
