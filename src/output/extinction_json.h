// The extinction classes of a candidate in NAME.json: `candidates[i].extinction`, best first.
#pragma once

#include <nlohmann/json.hpp>

#include "spacegroups/extinction_ranking.h"

namespace kavri::output {

// [{"symbol", "space_groups": [{"symbol", "number"}], "violations",
//   "violating_lines", "M20", "n_calc", "allowed_lines", "setting_change",
//   "indistinguishable_from"}, ...]
nlohmann::ordered_json extinctionJson(const spacegroups::ExtinctionRanking& ranking);

}  // namespace kavri::output
