// Exact rounding of a float to a fixed number of decimals, for the F fields of the reports.
#include "report/fixed_decimal.h"

#include <array>
#include <bit>
#include <cstddef>
#include <limits>

namespace kavri {
namespace {

constexpr int largestDecimals = 19;  // 10^19 is the largest power of ten below 2^64

constexpr std::uint64_t powerOfTen(int exponent) {
  std::uint64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

constexpr std::array<std::uint64_t, largestDecimals + 1> powersOfTen = [] {
  std::array<std::uint64_t, largestDecimals + 1> powers{};
  for (int i = 0; i <= largestDecimals; ++i) powers[static_cast<std::size_t>(i)] = powerOfTen(i);
  return powers;
}();

// Up to 10^11 the product m * 10^d stays below 2^61, so with the half unit
// added (below 2^62 for a shift up to 63) it is taken in 64 bits.
constexpr int largestNarrowDecimals = 11;
constexpr int largestNarrowShift = 63;

}  // namespace

// A finite float is m * 2^e with a 24-bit m. For e >= 0 the value is a whole
// number and the product m * 2^e * 10^d is exact when it fits. For e < 0 the
// scaled value is m * 10^d / 2^-e; adding half of the divisor before the
// shift rounds a tie up, which for a magnitude is away from zero; m * 10^d
// is below 2^88 and taken in 128 bits.
std::optional<std::uint64_t> scaledRoundedMagnitude(float value, int decimals) {
  if (decimals < 0 || decimals > largestDecimals) return std::nullopt;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xffu);
  if (biased == 0xff) return std::nullopt;  // infinity or NaN
  const std::uint32_t fraction = bits & 0x7fffffu;
  const std::uint64_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
  const int exponent = (biased == 0 ? 1 : biased) - 150;
  const std::uint64_t scale = powersOfTen[static_cast<std::size_t>(decimals)];
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  if (exponent >= 0) {
    if (exponent > 39) return std::nullopt;
    const std::uint64_t whole = mantissa << exponent;
    if (whole > most / scale) return std::nullopt;
    return whole * scale;
  }
  const int shift = -exponent;
  if (shift <= largestNarrowShift && decimals <= largestNarrowDecimals) {
    return (mantissa * scale + (std::uint64_t{1} << (shift - 1))) >> shift;
  }
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(mantissa) * scale;  // below 2^88
  if (shift > 120) return 0;  // below half a unit of the last decimal
  const Wide rounded = (product + (static_cast<Wide>(1) << (shift - 1))) >> shift;
  if (rounded > most) return std::nullopt;
  return static_cast<std::uint64_t>(rounded);
}

}  // namespace kavri
