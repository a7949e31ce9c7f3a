// The extinction classes of a candidate in NAME.json: `candidates[i].extinction`, best first.
#include "output/extinction_json.h"

namespace kavri::output {
namespace {

using nlohmann::ordered_json;

// A missing change becomes JSON null, so the "setting_change" key is present in every class and
// readers can test its value.
ordered_json settingChangeJson(const std::optional<spacegroups::SettingChange>& change) {
  if (!change) return nullptr;
  const verdict::UnitCell& cell = change->cell;
  // The nested braces of key and value pairs become JSON objects. The volume is computed from the
  // changed cell here.
  return {{"symbol", change->symbol},
          {"axes", change->axes},
          {"matrix", change->basis},
          {"cell", {{"a", cell.a}, {"b", cell.b}, {"c", cell.c}, {"alpha", cell.alpha}, {"beta", cell.beta},
                    {"gamma", cell.gamma}, {"volume", verdict::volumeOf(cell)}}}};
}

}  // namespace

ordered_json extinctionJson(const spacegroups::ExtinctionRanking& ranking) {
  // Made an array explicitly, so that a ranking without classes is written as [] and not as null.
  ordered_json classes = ordered_json::array();
  for (const spacegroups::RankedClass& c : ranking.classes) {
    ordered_json groups = ordered_json::array();
    for (const spacegroups::SpaceGroupName& g : c.extinction.spaceGroups) {
      groups.push_back({{"symbol", g.symbol}, {"number", g.number}});
    }
    // ordered_json keeps keys in the order of insertion, so the order of these assignments is the
    // order in the output.
    ordered_json j;
    j["symbol"] = c.extinction.symbol;
    j["space_groups"] = groups;
    // The count and the list come from the same vector: three violating lines give 3 here and
    // three entries below.
    j["violations"] = c.violations.size();
    j["violating_lines"] = c.violations;
    j["M20"] = c.M20;
    j["n_calc"] = c.calculatedLines;
    j["allowed_lines"] = c.allowedPositions;
    j["setting_change"] = settingChangeJson(c.extinction.settingChange);
    j["indistinguishable_from"] = c.indistinguishableFrom;
    classes.push_back(j);
  }
  return classes;
}

}  // namespace kavri::output
