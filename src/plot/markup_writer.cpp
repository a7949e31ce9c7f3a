// A small writer of XML text (SVG, and HTML written as XML): elements, attributes, and text escaped on the way in.
#include "plot/markup_writer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "output/utf8_text.h"

namespace kavri::plot {
namespace {

// XML 1.0's Char production, without the C1 controls.
bool isDocumentCharacter(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  // U+007F is dropped as well, though it is not itself a C1 control.
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

// Tag and attribute names are written without escaping, so this ASCII-only check is what keeps a
// space, a quote or an angle bracket out of the markup.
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
  for (char32_t c : output::charactersOf(text)) {
    // The replacement comes before the switch, so U+FFFD then goes through the default case like
    // an ordinary character.
    if (!isDocumentCharacter(c)) c = output::replacementCharacter;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A numeric reference reads the same in XML and HTML, whereas HTML 4 does not define &apos;.
      case '\'': out += "&#39;"; break;
      default: output::appendUtf8(out, c);
    }
  }
  return out;
}

std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // Zeros are trimmed only behind a decimal point; otherwise 100 at 0 decimals would shrink to 1.
  // At two decimals 12.50 becomes 12.5, and 3.00 becomes "3." and then 3.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // A small negative value can round to zero and keep its sign: -0.04 at one decimal prints -0.0,
  // is trimmed to -0 and ends as 0.
  if (s == "-0") s = "0";
  return s;
}

// Leaves the tag without its closing bracket, so that open() can end it with > and empty() with
// />.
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
  // The stack keeps its own copy of the name, so the caller's view need not outlive this call.
  open_.emplace_back(tag);
}

void MarkupWriter::close(std::string_view tag) {
  endTag(tag);
  out_ += '\n';
}

// Only the innermost open element can be closed. The check runs before anything is written or
// popped.
void MarkupWriter::endTag(std::string_view tag) {
  if (open_.empty() || open_.back() != tag) {
    throw std::logic_error("markup: </" + std::string(tag) + "> closes " +
                           (open_.empty() ? std::string("nothing") : "<" + open_.back() + ">"));
  }
  open_.pop_back();
  out_ += "</";
  out_ += tag;
  out_ += '>';
}

// Goes through open() and endTag(), so the stack of open elements is afterwards as it was before.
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

void MarkupWriter::markup(std::string_view trusted) { out_ += trusted; }

std::string MarkupWriter::finish() {
  if (!open_.empty()) throw std::logic_error("markup: <" + open_.back() + "> is not closed");
  // The text is moved out rather than copied, which makes this the last call on a writer.
  return std::move(out_);
}

}  // namespace kavri::plot
