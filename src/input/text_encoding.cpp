// Text files as Windows programs save them: UTF-16 (with or without a byte-order mark) or UTF-8 with a mark, turned into plain UTF-8.
#include "input/text_encoding.h"

#include <fstream>

#include "input/input_file.h"

namespace kavri::input {
namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string utf8OfUtf16(std::string_view bytes, bool littleEndian) {
  auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{u});
  }
  return out;
}

}  // namespace

TextEncoding encodingOf(std::string_view bytes) {
  if (bytes.rfind("\xff\xfe", 0) == 0) return TextEncoding::utf16LittleEndian;
  if (bytes.rfind("\xfe\xff", 0) == 0) return TextEncoding::utf16BigEndian;
  if (bytes.rfind("\xef\xbb\xbf", 0) == 0) return TextEncoding::utf8WithMark;
  if (bytes.size() >= 4 && bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0) {
    return TextEncoding::utf16LittleEndian;
  }
  if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0) {
    return TextEncoding::utf16BigEndian;
  }
  return TextEncoding::utf8;
}

std::string utf8TextOf(std::string_view bytes) {
  switch (encodingOf(bytes)) {
    case TextEncoding::utf16LittleEndian:
      return utf8OfUtf16(bytes.rfind("\xff\xfe", 0) == 0 ? bytes.substr(2) : bytes, true);
    case TextEncoding::utf16BigEndian:
      return utf8OfUtf16(bytes.rfind("\xfe\xff", 0) == 0 ? bytes.substr(2) : bytes, false);
    case TextEncoding::utf8WithMark:
      return std::string(bytes.substr(3));
    default:
      return std::string(bytes);
  }
}

std::vector<std::string> readTextLines(const std::string& path) {
  {
    std::ifstream peek(path, std::ios::binary);
    char start[4] = {};
    peek.read(start, sizeof start);
    const TextEncoding encoding = encodingOf(std::string_view(start, static_cast<std::size_t>(peek.gcount())));
    if (encoding != TextEncoding::utf16LittleEndian && encoding != TextEncoding::utf16BigEndian) {
      return readInputLines(path);
    }
  }
  // UTF-16 takes two bytes a character: twice the bound of a UTF-8 peak list.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char buffer[1 << 14];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > 2 * maxInputBytes) {
      throw InputError(path, 0, "larger than " + std::to_string(2 * maxInputBytes / (1024 * 1024)) +
                                    " MB of UTF-16; a peak list is much smaller");
    }
  }
  const std::string text = utf8TextOf(bytes);
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (line.size() == maxInputLineLength) {
      throw InputError(path, static_cast<int>(lines.size()) + 1,
                       "line longer than " + std::to_string(maxInputLineLength) + " characters");
    }
    line.push_back(c);
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kavri::input
