// Text from input files and command lines as messages show it: control characters escaped, so that no terminal acts on them.
#pragma once

#include <string>
#include <string_view>

namespace kavri::input {

// The text with every byte a terminal could act on written as an escape:
// tab, line feed and carriage return as \t, \n, \r; the other C0 controls,
// DEL, the C1 controls (raw or in UTF-8) and bytes that are not UTF-8 as
// \xNN; the bidirectional overrides and isolates (U+202A-U+202E,
// U+2066-U+2069), which reorder what is shown, as \u202e and the like.
// Printable text, UTF-8 letters and signs included, is left as it is, so
// that a text shown once is shown again unchanged.
std::string shownText(std::string_view text);

}  // namespace kavri::input
