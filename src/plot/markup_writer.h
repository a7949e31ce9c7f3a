// A small writer of XML text (SVG, and HTML written as XML): elements, attributes, and text escaped on the way in.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavri::plot {

// Attribute names are the program's own; the values are escaped when written.
using Attributes = std::vector<std::pair<std::string_view, std::string>>;

// Text made safe as XML character data and as an attribute value (read as
// output::charactersOf reads it, the rule of every writer): & < > " '
// become entities; a byte that is not part of valid UTF-8 is read as
// Latin-1 (old peak lists are often written in it); characters XML 1.0
// forbids (controls other than tab and line ends, U+FFFE, U+FFFF, and the
// C1 controls a stray Latin-1 byte would give) become U+FFFD. Whatever a
// title or a file name holds, the document stays well-formed and shows it
// as text.
std::string escaped(std::string_view text);

// A number for a coordinate or a length: rounded to the given decimals,
// trailing zeros dropped, "0" for -0 and for a value that is not finite.
std::string number(double value, int decimals = 1);

// Builds a document element by element. Tags and attribute names must be
// plain names; every text and attribute value passes through escaped().
// Mismatched or unclosed elements are a programming fault: close() and
// finish() throw std::logic_error.
class MarkupWriter {
 public:
  void open(std::string_view tag, const Attributes& attributes = {});
  void close(std::string_view tag);  // and a line end
  // <tag ...>text</tag>, inline: no line end after it, so that it may stand in running text.
  void element(std::string_view tag, const Attributes& attributes, std::string_view text);
  // <tag .../>
  void empty(std::string_view tag, const Attributes& attributes = {});
  void text(std::string_view text);
  // Markup this program wrote itself (a declaration, an inline SVG): not escaped.
  void markup(std::string_view trusted);
  std::string finish();

 private:
  void startTag(std::string_view tag, const Attributes& attributes);
  void endTag(std::string_view tag);
  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace kavri::plot
