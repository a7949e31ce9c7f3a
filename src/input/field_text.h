// The text of peak-list fields: numbers read as doubles and written back without losing a digit, case, blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavri::input {

// The field as a finite number: an optional sign, digits with at most one
// decimal point, an optional exponent (e or E). With decimalComma a comma
// may stand for the point (spreadsheets of some locales write 27,446).
// nullopt for anything else, "inf" and "nan" included.
std::optional<double> numberInField(std::string_view field, bool decimalComma = false);

// "27,446": one comma with digits on both sides, and no point.
bool isDecimalCommaNumber(std::string_view token);

// The shortest decimal in fixed notation that reads back as the same double
// (27.446, not 27.445999999999998), as the search's readers take it.
std::string shortestDecimal(double value);

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view text);

// The text with A to Z in lower case.
std::string lowerCase(std::string_view text);

// The text with every `from` replaced by `to`.
std::string replacedAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace kavri::input
