// Reading a scan file whole into memory, with a bound on its size, and splitting text into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavri::scan {

// Scans of a few hundred thousand points in XML stay well below this.
inline constexpr std::size_t maxScanFileBytes = 256u * 1024u * 1024u;

// The file's bytes. Throws input::InputError for a file that cannot be read,
// is not a regular file or a pipe, or is larger than maxScanFileBytes.
std::string readScanFile(const std::string& path);

// The text's lines without their line ends ("\r\n", "\n" or a lone "\r").
std::vector<std::string_view> linesOf(std::string_view text);

// Whether the bytes look like text: no NUL, few control characters.
bool looksLikeText(std::string_view bytes);

}  // namespace kavri::scan
