// Telling 2θ from d by the values alone, for peak lists that do not say.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/peak_list.h"
#include "input/position_units.h"

namespace kavri::input {

struct UnitGuess {
  std::optional<GivenUnit> unit;  // nullopt: the values do not tell
  std::string explanation;        // the guess and why, or why there is none
};

// Rising values (first below last, as GSAS-II decides) all between 3 and
// 160 are 2θ in degrees; falling values all between 0.5 and 50 are d in Å,
// since d falls as the angle rises. Anything else needs --unit.
UnitGuess guessUnitOf(const std::vector<ObservedPeak>& peaks);

}  // namespace kavri::input
