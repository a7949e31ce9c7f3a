// Text from files and file names made valid UTF-8 for the result files: the one rule every writer follows.
#pragma once

#include <string>
#include <string_view>

namespace kavri::output {

constexpr char32_t replacementCharacter = 0xFFFD;

// The characters of a text as the writers read it: a valid UTF-8 sequence
// is its character; a byte that is not part of one is read as Latin-1 (old
// peak lists and file names are often written in it, so "café" stays
// readable), except that the C1 controls (U+0080 to U+009F, which a stray
// Latin-1 byte would mostly give, and which some terminals act on) become
// U+FFFD. Never fails, whatever the bytes.
std::u32string charactersOf(std::string_view text);

// The same characters as UTF-8: what JSON, CSV and the pages carry of a
// title, a file name or a message.
std::string asUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t character);

}  // namespace kavri::output
