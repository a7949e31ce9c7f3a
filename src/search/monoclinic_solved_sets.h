// The solved base-line sets of the monoclinic general test, found again by
// what they depend on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/context.h"

namespace kavri {

// Everything the solutions of the current base-line set (the base values in
// the search state) and their counts depend on: base values, index limits,
// the coefficient and beta limits, the test lines with their limit and
// tolerances, and IQ.
std::vector<std::int32_t> solvedSetKey(const Context& ctx);

// The kept set with this key, or nullptr.
SolvedBaseLineSet* findSolvedSet(SolvedBaseLineSets& memory, const std::vector<std::int32_t>& key);

// Whether the memory has room for one more set of this many solutions.
bool roomForSolvedSet(const SolvedBaseLineSets& memory, long long solutions);

// Keeps a completely solved set (when there is room).
void keepSolvedSet(SolvedBaseLineSets& memory, SolvedBaseLineSet&& set);

}  // namespace kavri
