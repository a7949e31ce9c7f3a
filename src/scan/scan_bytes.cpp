// Reading a scan file whole into memory, with a bound on its size, and splitting text into lines.
#include "scan/scan_bytes.h"

#include "input/input_file.h"

namespace kavri::scan {

std::string readScanFile(const std::string& path) { return input::readWholeFile(path, maxScanFileBytes); }

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool looksLikeText(std::string_view bytes) {
  std::size_t control = 0;
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 1 << 16);
  for (std::size_t i = 0; i < sample; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') ++control;
  }
  // A few control characters (a pasted escape sequence) do not make a text
  // binary; a binary format has NULs or control bytes all through it.
  return control * 10 <= sample;
}

}  // namespace kavri::scan
