// Text files as Windows programs save them: UTF-16 (with or without a byte-order mark) or UTF-8 with a mark, turned into plain UTF-8.
#include "input/text_encoding.h"

#include <fstream>

#include "input/input_file.h"

namespace kavri::input {
namespace {

// Expects no surrogates, as it would encode them like any other three-byte character; utf8OfUtf16
// replaces them first. Example: U+00B0 (°) takes two bytes, 0xC0 | 2 and 0x80 | 0x30, that is C2
// B0.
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
    // Through unsigned char, because a signed char from 0x80 up would extend its sign and
    // overwrite the other byte in the OR.
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // A pair needs four bytes; i + 3 keeps unit(i + 2) inside the text.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        // The extra step of 2 passes over the low half.
        appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone surrogate uses up only its own two bytes, so the unit after it is still decoded.
    appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{u});
  }
  return out;
}

}  // namespace

TextEncoding encodingOf(std::string_view bytes) {
  if (bytes.rfind("\xff\xfe", 0) == 0) return TextEncoding::utf16LittleEndian;
  if (bytes.rfind("\xfe\xff", 0) == 0) return TextEncoding::utf16BigEndian;
  if (bytes.rfind("\xef\xbb\xbf", 0) == 0) return TextEncoding::utf8WithMark;
  // Without a mark, two ASCII characters in a row show the byte order: "27" is 32 00 37 00 in
  // little-endian and 00 32 00 37 in big-endian.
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
      // encodingOf gives the same answer with and without a mark, so the mark is tested again
      // here; dropping two bytes regardless would lose the first character of an unmarked file.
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
  // Read once (a pipe's data cannot be read again); UTF-16 takes two bytes
  // a character, so it may take twice the bound of a UTF-8 peak list.
  const std::string bytes = readWholeFile(path, 2 * maxInputBytes);
  // Four bytes are enough: the longest mark has three and the zero-byte test looks at four.
  const TextEncoding encoding = encodingOf(std::string_view(bytes).substr(0, 4));
  if (encoding == TextEncoding::utf16LittleEndian || encoding == TextEncoding::utf16BigEndian) {
    return linesOfText(path, utf8TextOf(bytes));
  }
  // The read allowed twice the bound for the sake of UTF-16, so text of one byte per character is
  // held to the single bound here.
  if (bytes.size() > maxInputBytes) {
    throw InputError(path, 0, "larger than " + std::to_string(maxInputBytes / (1024 * 1024)) +
                                  " MB; a peak list is much smaller");
  }
  return linesOfText(path, bytes);
}

}  // namespace kavri::input
