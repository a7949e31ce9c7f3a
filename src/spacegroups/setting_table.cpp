// The space-group settings of the tables that fit a conventional cell of each lattice, their operations in its axes.
#include "spacegroups/setting_table.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace kavri::spacegroups {
namespace {

using gemmi::Op;
using verdict::Centring;
using verdict::IntegerMatrix3;
using verdict::LatticeSystem;

// The lattice system whose conventional cell a setting of the tables is
// drawn on; false for the trigonal R groups in rhombohedral axes, whose
// hexagonal-axes settings stand for them (the cell is given in those).
bool latticeSystemOfSetting(const gemmi::SpaceGroup& group, LatticeSystem& system) {
  switch (group.crystal_system()) {
    case gemmi::CrystalSystem::Triclinic:
      system = LatticeSystem::triclinic;
      return true;
    case gemmi::CrystalSystem::Monoclinic:
      system = LatticeSystem::monoclinic;
      return true;
    case gemmi::CrystalSystem::Orthorhombic:
      system = LatticeSystem::orthorhombic;
      return true;
    case gemmi::CrystalSystem::Tetragonal:
      system = LatticeSystem::tetragonal;
      return true;
    case gemmi::CrystalSystem::Trigonal:
      if (group.hm[0] == 'R') {
        system = LatticeSystem::rhombohedral;
        return group.ext == 'H';
      }
      system = LatticeSystem::hexagonal;
      return true;
    case gemmi::CrystalSystem::Hexagonal:
      system = LatticeSystem::hexagonal;
      return true;
    case gemmi::CrystalSystem::Cubic:
      system = LatticeSystem::cubic;
      return true;
  }
  return false;
}

// The point group of the lattice (its holohedry) in the conventional axes.
const char* holohedryOf(LatticeSystem system) {
  switch (system) {
    case LatticeSystem::cubic:
      return "P m -3 m";
    case LatticeSystem::hexagonal:
      return "P 6/m m m";
    case LatticeSystem::rhombohedral:
      return "R -3 m:H";
    case LatticeSystem::tetragonal:
      return "P 4/m m m";
    case LatticeSystem::orthorhombic:
      return "P m m m";
    case LatticeSystem::monoclinic:
      return "P 1 2/m 1";
    default:
      return "P -1";
  }
}

IntegerMatrix3 permutation(int first, int second, int third) {
  IntegerMatrix3 m{};
  m[0][first] = m[1][second] = m[2][third] = 1;
  // An odd order of the axes turns the cell left-handed; turning all three
  // back keeps it right-handed and changes no reflection condition.
  if (verdict::determinant(m) < 0) {
    for (auto& row : m) {
      for (int& x : row) x = -x;
    }
  }
  return m;
}

std::vector<IntegerMatrix3> axisOrders() {
  return {permutation(0, 1, 2), permutation(1, 2, 0), permutation(2, 0, 1),
          permutation(1, 0, 2), permutation(0, 2, 1), permutation(2, 1, 0)};
}

// The bases a cell may be turned into to meet the settings of the tables:
// for orthorhombic cells the six orders of the axes; for monoclinic cells
// (b unique) the three cell choices of International Tables A
// (a' = c, c' = −a − c and a' = −a − c, c' = a), each with the unique axis
// moved to a, b or c.
std::vector<IntegerMatrix3> basesOf(LatticeSystem system) {
  if (system == LatticeSystem::orthorhombic) return axisOrders();
  if (system != LatticeSystem::monoclinic) return {verdict::integerIdentity()};
  const std::array<IntegerMatrix3, 3> cellChoices = {
      verdict::integerIdentity(), IntegerMatrix3{{{0, 0, 1}, {0, 1, 0}, {-1, 0, -1}}},
      IntegerMatrix3{{{-1, 0, -1}, {0, 1, 0}, {1, 0, 0}}}};
  std::vector<IntegerMatrix3> bases;
  for (const IntegerMatrix3& order : axisOrders()) {
    for (const IntegerMatrix3& choice : cellChoices) bases.push_back(verdict::multiply(order, choice));
  }
  return bases;
}

IntegerMatrix3 transposed(const IntegerMatrix3& m) {
  IntegerMatrix3 t{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  }
  return t;
}

// Op::Rot and IntegerMatrix3 are the same 3×3 array of int.
Op::Rot product(const Op::Rot& left, const Op::Rot& right) {
  Op::Rot r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) r[i][j] += left[i][k] * right[k][j];
    }
  }
  return r;
}

Op::Tran wrapped(const IntegerMatrix3& m, const Op::Tran& t) {
  Op::Tran r{};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) r[i] += m[i][k] * t[k];
    r[i] = ((r[i] % Op::DEN) + Op::DEN) % Op::DEN;
  }
  return r;
}

// The operations of a setting drawn on the basis a' = M·a, in the cell's own
// fractional coordinates: x = Mᵀ x', so (R', t') becomes (Mᵀ R' M⁻ᵀ, Mᵀ t').
// M has determinant 1, so M⁻ᵀ is the transposed adjugate, and the centring
// vectors keep their number.
gemmi::GroupOps inCellAxes(const gemmi::GroupOps& ops, const IntegerMatrix3& basis) {
  const IntegerMatrix3 toCell = transposed(basis);
  const IntegerMatrix3 fromCell = verdict::adjugate(toCell);
  gemmi::GroupOps result;
  for (const Op& op : ops.sym_ops) result.sym_ops.push_back({product(product(toCell, op.rot), fromCell), wrapped(toCell, op.tran)});
  for (const Op::Tran& c : ops.cen_ops) result.cen_ops.push_back(wrapped(toCell, c));
  return result;
}

std::vector<Op::Rot> rotationsOf(const char* name) {
  std::vector<Op::Rot> rotations;
  for (const Op& op : gemmi::find_spacegroup_by_name(name)->operations().sym_ops) rotations.push_back(op.rot);
  std::sort(rotations.begin(), rotations.end());
  return rotations;
}

bool sameSet(std::vector<Op::Tran> x, std::vector<Op::Tran> y) {
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

bool withinHolohedry(const gemmi::GroupOps& ops, const std::vector<Op::Rot>& holohedry) {
  return std::all_of(ops.sym_ops.begin(), ops.sym_ops.end(), [&](const Op& op) {
    return std::binary_search(holohedry.begin(), holohedry.end(), op.rot);
  });
}

// The identity first, as gemmi's absence test takes it to be.
void identityFirst(gemmi::GroupOps& ops) {
  const auto identity = std::find_if(ops.sym_ops.begin(), ops.sym_ops.end(),
                                     [](const Op& op) { return op == Op::identity(); });
  if (identity != ops.sym_ops.end()) std::iter_swap(ops.sym_ops.begin(), identity);
  const auto origin = std::find(ops.cen_ops.begin(), ops.cen_ops.end(), Op::Tran{0, 0, 0});
  if (origin != ops.cen_ops.end()) std::iter_swap(ops.cen_ops.begin(), origin);
}

// The tables open with the 530 settings of International Tables B, Table
// A1.4.2.7 (all orientations, cell choices and origins of every group); the
// entries after them are other programs' origin shifts and enlarged cells.
constexpr int internationalTablesEntries = 530;

struct Tables {
  std::map<Centring, std::vector<FittingSetting>> settings;
  std::vector<Op::Rot> holohedry;  // sorted
};

constexpr std::array<Centring, 7> centrings = {Centring::P, Centring::A, Centring::B, Centring::C,
                                               Centring::I, Centring::F, Centring::R};

// The settings of one lattice system, filed by the centring they have on
// the cell.
Tables buildTables(LatticeSystem wanted) {
  Tables tables;
  tables.holohedry = rotationsOf(holohedryOf(wanted));
  const std::vector<Op::Rot>& holohedry = tables.holohedry;
  const std::vector<IntegerMatrix3> bases = basesOf(wanted);
  for (int entry = 0; entry < internationalTablesEntries; ++entry) {
    const gemmi::SpaceGroup& group = gemmi::spacegroup_tables::main[entry];
    LatticeSystem system{};
    if (!latticeSystemOfSetting(group, system) || system != wanted) continue;
    const gemmi::GroupOps ops = group.operations();
    for (const IntegerMatrix3& basis : bases) {
      gemmi::GroupOps cellOps = inCellAxes(ops, basis);
      if (!withinHolohedry(cellOps, holohedry)) continue;
      for (const Centring centring : centrings) {
        if (!sameSet(cellOps.cen_ops, gemmi::centring_vectors(verdict::letterOf(centring)))) continue;
        identityFirst(cellOps);
        const int order = static_cast<int>(cellOps.sym_ops.size() * cellOps.cen_ops.size());
        tables.settings[centring].push_back({&group, basis, cellOps, order});
      }
    }
  }
  return tables;
}

// Each system's tables are built once, the first time any thread asks for
// them, and only read from then on.
template <LatticeSystem system>
const Tables& tablesOf() {
  static const Tables tables = buildTables(system);
  return tables;
}

const Tables& tablesOf(LatticeSystem system) {
  switch (system) {
    case LatticeSystem::cubic:
      return tablesOf<LatticeSystem::cubic>();
    case LatticeSystem::hexagonal:
      return tablesOf<LatticeSystem::hexagonal>();
    case LatticeSystem::rhombohedral:
      return tablesOf<LatticeSystem::rhombohedral>();
    case LatticeSystem::tetragonal:
      return tablesOf<LatticeSystem::tetragonal>();
    case LatticeSystem::orthorhombic:
      return tablesOf<LatticeSystem::orthorhombic>();
    case LatticeSystem::monoclinic:
      return tablesOf<LatticeSystem::monoclinic>();
    default:
      return tablesOf<LatticeSystem::triclinic>();
  }
}

}  // namespace

const std::vector<FittingSetting>& fittingSettings(LatticeSystem system, Centring centring) {
  static const std::vector<FittingSetting> none;
  const Tables& tables = tablesOf(system);
  const auto found = tables.settings.find(centring);
  return found == tables.settings.end() ? none : found->second;
}

bool fixedByHolohedry(LatticeSystem system, int h, int k, int l) {
  for (const Op::Rot& r : tablesOf(system).holohedry) {
    if (r == Op::Rot{{{Op::DEN, 0, 0}, {0, Op::DEN, 0}, {0, 0, Op::DEN}}}) continue;
    // hkl as a row: (hkl)·R, R scaled by Op::DEN.
    bool fixed = true;
    for (int j = 0; j < 3 && fixed; ++j) fixed = h * r[0][j] + k * r[1][j] + l * r[2][j] == Op::DEN * (j == 0 ? h : j == 1 ? k : l);
    if (fixed) return true;
  }
  return false;
}

}  // namespace kavri::spacegroups
