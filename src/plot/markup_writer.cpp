// A small writer of XML text (SVG, and HTML written as XML): elements, attributes, and text escaped on the way in.
#include "plot/markup_writer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kavri::plot {
namespace {

// Turns raw text into well-formed XML in one growing string. Text and attribute values pass
// through escaped(), which decodes each character, filters it and encodes it again; markup() skips
// that step. MarkupWriter keeps the tags still open on a stack: open() pushes, close() and
// element() pop through endTag(), and finish() demands an empty stack before it hands the string
// over. Broken nesting or a bad name throws std::logic_error.
constexpr char32_t replacement = 0xFFFD;

// The length of the valid UTF-8 sequence at text[i] and its code point, or
// 0 when the bytes there are not one (overlong forms and surrogates included).
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& codePoint) {
  // Plain char may be signed, so bytes are compared and shifted as unsigned values.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t low = 0;  // the smallest code point the length may carry
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // The mask keeps the payload bits of the lead byte. C3 A9 gives 0x03, then (0x03 << 6) | 0x29
    // = 0xE9, which is é.
    length = 2, codePoint = lead & 0x1F, low = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, low = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, low = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, so it is refused as
  // overlong.
  if (codePoint < low || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// XML 1.0's Char production, without the C1 controls.
bool isDocumentCharacter(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

// Does not check its argument; escaped() has already replaced forbidden characters. U+FFFD comes
// out as EF BF BD.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ASCII letters, digits, '-', ':' and '_' pass, so xlink:href is accepted; a space, quote or angle
// bracket could break the tag and is not.
bool isPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != ':' && c != '_') return false;
  }
  return true;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    std::size_t length = utf8Sequence(text, i, c);
    // A failed sequence uses up one byte, so a valid character right after it is still read whole.
    // A lone E9 before a space becomes é, and the space survives.
    if (length == 0) {
      c = static_cast<unsigned char>(text[i]);  // Latin-1
      length = 1;
    }
    i += length;
    // Must follow the Latin-1 fallback: a stray byte 0x85 becomes a C1 control there and is
    // replaced here.
    if (!isDocumentCharacter(c)) c = replacement;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: appendUtf8(out, c);
    }
  }
  return out;
}

std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // Zeros are dropped only behind a decimal point; without this test "100" at 0 decimals would
  // shrink to "1". With one decimal, 3.04 goes from "3.0" to "3".
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // -0.04 at one decimal prints "-0.0", which the trimming has cut to "-0".
  if (s == "-0") s = "0";
  return s;
}

// Leaves the tag unfinished: open() adds ">" and empty() adds "/>".
void MarkupWriter::startTag(std::string_view tag, const Attributes& attributes) {
  if (!isPlainName(tag)) throw std::logic_error("markup: not a tag name: " + std::string(tag));
  out_ += '<';
  out_ += tag;
  for (const auto& [name, value] : attributes) {
    if (!isPlainName(name)) throw std::logic_error("markup: not an attribute name: " + std::string(name));
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += escaped(value);
    out_ += '"';
  }
}

void MarkupWriter::open(std::string_view tag, const Attributes& attributes) {
  startTag(tag, attributes);
  out_ += '>';
  open_.emplace_back(tag);
}

void MarkupWriter::close(std::string_view tag) {
  endTag(tag);
  out_ += '\n';
}

void MarkupWriter::endTag(std::string_view tag) {
  // Only the innermost open tag may be closed, and the check comes before any output or pop.
  if (open_.empty() || open_.back() != tag) {
    throw std::logic_error("markup: </" + std::string(tag) + "> closes " +
                           (open_.empty() ? std::string("nothing") : "<" + open_.back() + ">"));
  }
  open_.pop_back();
  out_ += "</";
  out_ += tag;
  out_ += '>';
}

void MarkupWriter::element(std::string_view tag, const Attributes& attributes, std::string_view text) {
  open(tag, attributes);
  out_ += escaped(text);
  endTag(tag);
}

void MarkupWriter::empty(std::string_view tag, const Attributes& attributes) {
  startTag(tag, attributes);
  out_ += "/>\n";
}

void MarkupWriter::text(std::string_view text) { out_ += escaped(text); }

// Tags written here never reach the stack, so the caller must balance them itself.
void MarkupWriter::markup(std::string_view trusted) { out_ += trusted; }

std::string MarkupWriter::finish() {
  if (!open_.empty()) throw std::logic_error("markup: <" + open_.back() + "> is not closed");
  // The text is moved out, so this is the last call on a writer.
  return std::move(out_);
}

}  // namespace kavri::plot
