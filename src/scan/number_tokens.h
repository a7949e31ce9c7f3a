// Splitting a line of a text scan into numbers: blanks, tabs, commas or semicolons between them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kavri::scan {

// The number the whole token spells (a decimal comma allowed when asked),
// nullopt for anything else, infinities and NaN included.
std::optional<double> numberToken(std::string_view token, bool decimalComma = false);

// Every field of the line as a number, or nullopt when a field is not one.
// Fields are separated by blanks and tabs, and by commas and semicolons
// unless decimalComma (then only semicolons, blanks and tabs separate).
std::optional<std::vector<double>> numbersOfLine(std::string_view line, bool decimalComma = false);

}  // namespace kavri::scan
