// Exact rounding of a float to a fixed number of decimals, for the F fields of the reports.
#pragma once

#include <cstdint>
#include <optional>

namespace kavri {

// The magnitude of `value` times 10^decimals, rounded to a whole number with
// ties away from zero, computed from the exact binary value of the float (so
// 0.125 to two decimals is a tie and gives 13, while 9.95, stored below it,
// gives 99 to one decimal). Empty when the result would not fit 64 bits or
// decimals lies outside 0..19: the caller then takes the general path.
std::optional<std::uint64_t> scaledRoundedMagnitude(float value, int decimals);

}  // namespace kavri
