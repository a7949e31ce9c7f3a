// Text files as Windows programs save them: UTF-16 (with or without a byte-order mark) or UTF-8 with a mark, turned into plain UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavri::input {

enum class TextEncoding { utf8, utf8WithMark, utf16LittleEndian, utf16BigEndian };

// UTF-16 by its byte-order mark, or without one by the zero bytes of ASCII
// text in every other place; UTF-8 otherwise.
TextEncoding encodingOf(std::string_view bytes);

// The bytes as UTF-8 without a byte-order mark. Unpaired surrogates become
// U+FFFD, so that a damaged file gives a readable message, not a crash.
std::string utf8TextOf(std::string_view bytes);

// The file's lines as readInputLines gives them, after turning UTF-16 into
// UTF-8; the same bounds on the size and the lines. Throws InputError.
std::vector<std::string> readTextLines(const std::string& path);

}  // namespace kavri::input
