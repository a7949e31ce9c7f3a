// Space-group settings with the same systematic absences on a cell's reflections, gathered into extinction classes.
#include "spacegroups/extinction_classes.h"

#include <algorithm>
#include <array>
#include <map>

namespace kavri::spacegroups {
namespace {

using OperationsKey = std::vector<std::array<int, 12>>;

// The operations as a sorted list, so that settings that come to the same
// operations in the cell's axes (one group reached from two tabled settings)
// are tested once.
OperationsKey keyOf(const gemmi::GroupOps& ops) {
  OperationsKey key;
  for (const gemmi::Op& op : ops.sym_ops) {
    // Written out over the centring, so the key does not depend on which of several equivalent
    // translations the table lists. With centring (12,12,0), the translations (0,0,12) and
    // (12,12,12) give the same two entries.
    for (const gemmi::Op::Tran& c : ops.cen_ops) {
      std::array<int, 12> entry{};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) entry[3 * i + j] = op.rot[i][j];
        // The setting table has wrapped both parts into 0 to DEN−1, so the sum is not negative and
        // one remainder is enough: with DEN 24, 12 + 12 becomes 0.
        entry[9 + i] = (op.tran[i] + c[i]) % gemmi::Op::DEN;
      }
      key.push_back(entry);
    }
  }
  std::sort(key.begin(), key.end());
  return key;
}

// One flag per reflection, in the set's order, so the patterns of two settings can be compared
// directly and used as map keys.
std::vector<bool> allowedReflections(const gemmi::GroupOps& ops, const ReflectionSet& set) {
  std::vector<bool> allowed(set.reflections.size());
  for (std::size_t i = 0; i < set.reflections.size(); ++i) {
    const Reflection& r = set.reflections[i];
    // Reflections not marked special skip the costly test. That holds because the set was already
    // filtered by the centring the settings share, and because the marks were set beforehand; left
    // at their default of true, they only cost time.
    allowed[i] = !r.special || !ops.is_systematically_absent({r.h, r.k, r.l});
  }
  return allowed;
}

std::string trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The class's name giver: a setting as the cell stands before one in other
// axes, then the most operations (the centrosymmetric group of the class),
// then the lowest number.
bool namesBetter(const FittingSetting& x, const FittingSetting& y) {
  if (x.asItStands() != y.asItStands()) return x.asItStands();
  if (x.order != y.order) return x.order > y.order;
  return x.group->number < y.group->number;
}

// Looks among the members for the standard setting of the naming group. The result stays empty
// when no member is that setting, or when it fits without a change of axes.
std::optional<SettingChange> settingChangeOf(const std::vector<const FittingSetting*>& members, int number,
                                             const verdict::UnitCell& cell) {
  std::optional<SettingChange> best;
  double bestEdges = 0.0;
  for (const FittingSetting* s : members) {
    if (s->group->number != number || !s->group->is_reference_setting()) continue;
    // Ends the search even if a turned basis was already found, since the cell needs no turning.
    if (s->asItStands()) return std::nullopt;
    const verdict::Matrix3 metric = verdict::transformMetric(verdict::metricOf(cell), verdict::toReal(s->basis));
    const verdict::UnitCell turned = verdict::cellOf(metric);
    const double edges = turned.a + turned.b + turned.c;
    // The shortest edges win, and the margin keeps rounding from deciding a tie, where the earlier
    // basis stays. For a glide along a+c, both a' = c, c' = −a−c and a' = −a, c' = a+c can fit;
    // with a = 5 and c = 6 the second wins, the other two edges being equal in length.
    if (best && edges >= bestEdges - 1e-9) continue;
    best = SettingChange{trimmed(s->group->hm), s->basis, axesText(s->basis), turned};
    bestEdges = edges;
  }
  return best;
}

ExtinctionClass classOf(const std::vector<const FittingSetting*>& members, std::vector<bool> allowed,
                        const verdict::UnitCell& cell) {
  ExtinctionClass c;
  c.allowed = std::move(allowed);
  // Of equals the first is returned, so a full tie goes to the setting listed first. The list must
  // not be empty, and a class is only opened together with its first member.
  const FittingSetting* lead = *std::min_element(
      members.begin(), members.end(), [](const FittingSetting* x, const FittingSetting* y) { return namesBetter(*x, *y); });
  c.symbol = trimmed(lead->group->hm);
  // The lead answers for all members, because namesBetter puts settings that fit as they stand
  // before the others.
  const bool anyAsItStands = lead->asItStands();
  for (const FittingSetting* s : members) {
    if (anyAsItStands && !s->asItStands()) continue;
    SpaceGroupName name{trimmed(s->group->hm), s->group->number};
    // The symbol carries no origin choice, so two origins of one group are listed once.
    const bool listed = std::any_of(c.spaceGroups.begin(), c.spaceGroups.end(),
                                    [&](const SpaceGroupName& n) { return n.symbol == name.symbol; });
    if (!listed) c.spaceGroups.push_back(name);
  }
  std::sort(c.spaceGroups.begin(), c.spaceGroups.end(), [](const SpaceGroupName& x, const SpaceGroupName& y) {
    return x.number != y.number ? x.number < y.number : x.symbol < y.symbol;
  });
  // Takes all members, not just the listed ones: the standard setting sought is often one of those
  // skipped above for needing other axes.
  c.settingChange = settingChangeOf(members, lead->group->number, cell);
  return c;
}

// Writes a row as a sum of axes, leaving out zero terms, the coefficient 1 and a leading plus:
// (−1,0,−1) gives "-a-c" and (0,2,1) gives "2b+c".
std::string vectorText(const verdict::IntegerVector3& row) {
  static const char axes[3] = {'a', 'b', 'c'};
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (row[i] == 0) continue;
    if (row[i] < 0) {
      text += '-';
    } else if (!text.empty()) {
      text += '+';
    }
    if (row[i] != 1 && row[i] != -1) text += std::to_string(row[i] < 0 ? -row[i] : row[i]);
    text += axes[i];
  }
  return text.empty() ? "0" : text;
}

}  // namespace

std::string axesText(const verdict::IntegerMatrix3& basis) {
  return "a' = " + vectorText(basis[0]) + ", b' = " + vectorText(basis[1]) + ", c' = " + vectorText(basis[2]);
}

// Groups in two steps, operations to pattern and pattern to class, so the absence test runs once
// per distinct set of operations. Classes come out in the order their first settings appear.
std::vector<ExtinctionClass> extinctionClassesOf(const std::vector<FittingSetting>& settings,
                                                 const ReflectionSet& reflections, const verdict::UnitCell& cell) {
  std::map<OperationsKey, std::size_t> tested;        // operations -> pattern
  std::vector<std::vector<bool>> patterns;
  std::map<std::vector<bool>, std::size_t> classOfPattern;  // absences -> class
  std::vector<std::vector<const FittingSetting*>> members;
  std::vector<std::size_t> patternOfClass;
  for (const FittingSetting& s : settings) {
    // The size is the index the new pattern will get, so the push must follow at once; a known key
    // keeps its old index.
    const auto [at, fresh] = tested.try_emplace(keyOf(s.operations), patterns.size());
    if (fresh) patterns.push_back(allowedReflections(s.operations, reflections));
    // This reference holds only until the next pattern is pushed, which is why patternOfClass
    // stores indices.
    const std::vector<bool>& pattern = patterns[at->second];
    // Different operations can meet here: P 1 21 1 and P 1 21/m 1 both forbid just the 0k0 with
    // odd k.
    const auto [cls, added] = classOfPattern.try_emplace(pattern, members.size());
    if (added) {
      members.emplace_back();
      patternOfClass.push_back(at->second);
    }
    members[cls->second].push_back(&s);
  }
  std::vector<ExtinctionClass> classes;
  for (std::size_t i = 0; i < members.size(); ++i) classes.push_back(classOf(members[i], patterns[patternOfClass[i]], cell));
  return classes;
}

}  // namespace kavri::spacegroups
