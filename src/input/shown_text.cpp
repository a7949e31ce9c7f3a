// Text from input files and command lines as messages show it: control characters escaped, so that no terminal acts on them.
#include "input/shown_text.h"

#include <cstdio>

namespace kavri::input {
namespace {

void appendByteEscape(std::string& out, unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  out += escape;
}

bool isContinuation(unsigned char byte) { return (byte & 0xc0u) == 0x80u; }

// The length of the well-formed UTF-8 sequence at text[pos] (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF), 0 when there is none.
std::size_t sequenceLength(std::string_view text, std::size_t pos, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xc2u && lead <= 0xdfu) {
    length = 2, code = lead & 0x1fu, lowest = 0x80;
  } else if (lead >= 0xe0u && lead <= 0xefu) {
    length = 3, code = lead & 0x0fu, lowest = 0x800;
  } else if (lead >= 0xf0u && lead <= 0xf4u) {
    length = 4, code = lead & 0x07u, lowest = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
    code = (code << 6) | (byte(i) & 0x3fu);
  }
  if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

bool reordersText(char32_t code) { return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069); }

}  // namespace

std::string shownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x20u && c < 0x7fu) {
      out.push_back(static_cast<char>(c));
      ++pos;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
      ++pos;
    } else if (c < 0x80u) {
      appendByteEscape(out, c);
      ++pos;
    } else if (char32_t code = 0; const std::size_t length = sequenceLength(text, pos, code)) {
      if (code < 0xa0) {  // C1 controls: CSI, OSC, ... in UTF-8
        for (std::size_t i = 0; i < length; ++i) appendByteEscape(out, static_cast<unsigned char>(text[pos + i]));
      } else if (reordersText(code)) {
        char escape[12];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
        out += escape;
      } else {
        out.append(text.substr(pos, length));
      }
      pos += length;
    } else {
      appendByteEscape(out, c);
      ++pos;
    }
  }
  return out;
}

}  // namespace kavri::input
