// Space-group settings with the same systematic absences on a cell's reflections, gathered into extinction classes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spacegroups/reflection_set.h"
#include "spacegroups/setting_table.h"
#include "verdict/cell_geometry.h"

namespace kavri::spacegroups {

struct SpaceGroupName {
  std::string symbol;  // Hermann–Mauguin, full, in the cell's axes ("P 1 21/c 1")
  int number = 0;      // International Tables
};

// The axes a class's standard setting wants: a' = basis · (a, b, c).
struct SettingChange {
  std::string symbol;            // the standard setting ("P 1 21/c 1", "P n m a")
  verdict::IntegerMatrix3 basis{};
  std::string axes;              // "a' = c, b' = a, c' = b"
  verdict::UnitCell cell;        // the refined cell in those axes
};

struct ExtinctionClass {
  std::string symbol;                      // its most symmetric group, in the cell's axes
  std::vector<SpaceGroupName> spaceGroups;  // every group with these absences, by number
  std::vector<bool> allowed;               // per reflection of the set: not systematically absent
  std::optional<SettingChange> settingChange;
};

// Every fitting setting's absences on the reflections (gemmi's test from the
// group's own operations, centring included); the settings with the same
// absences make one class. A class lists the groups whose settings fit the
// cell as it stands (the others only where none does), and is named by the
// group with the most operations. When that group's standard setting fits
// the class only in other axes, the change of axes and the cell in them come
// with it.
std::vector<ExtinctionClass> extinctionClassesOf(const std::vector<FittingSetting>& settings,
                                                 const ReflectionSet& reflections, const verdict::UnitCell& cell);

// "a' = -a-c, b' = b, c' = a"
std::string axesText(const verdict::IntegerMatrix3& basis);

}  // namespace kavri::spacegroups
