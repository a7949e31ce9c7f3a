// The XML writer: every text from the input comes out as text, and the document stays well-formed.
#include "plot/markup_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "support/document_tools.h"

namespace kavri::plot {
namespace {

TEST(MarkupWriter, EscapesWhatWouldBeMarkup) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"NaCl & KCl <1:1>", "NaCl &amp; KCl &lt;1:1&gt;"},
      {"say \"x\" or 'y'", "say &quot;x&quot; or &#39;y&#39;"},
      {"&amp; stays as written", "&amp;amp; stays as written"},
      {"Å 2θ Δ ³", "Å 2θ Δ ³"},                                // UTF-8 passes
      {"\xC5ngstr\xF6m", "Ångström"},                            // a Latin-1 file
      {"tab\tand\r\nline ends", "tab\tand\r\nline ends"},
      {"bell\x07 form\x0C null", "bell\xEF\xBF\xBD form\xEF\xBF\xBD null"},  // XML cannot hold them at all
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},                          // U+FFFE is not an XML character
      {"cut \xE2\x82", "cut \xC3\xA2\xEF\xBF\xBD"},              // â, then a C1 control
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                          // an overlong '/' is two Latin-1 letters
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xEF\xBF\xBD"},          // a surrogate is not UTF-8
      {"\xF0\x9F\x94\xAC", "\xF0\x9F\x94\xAC"},                  // four bytes
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(c.text), c.escaped) << c.text;
}

TEST(MarkupWriter, ComposesElementsAndEscapesAttributeValues) {
  MarkupWriter w;
  w.open("p", {{"title", "a \"b\" <c>"}});
  w.text("x < y");
  w.element("b", {}, "&");
  w.empty("br");
  w.close("p");
  EXPECT_EQ(w.finish(), "<p title=\"a &quot;b&quot; &lt;c&gt;\">x &lt; y<b>&amp;</b><br/>\n</p>\n");
}

TEST(MarkupWriter, RefusesMismatchedAndUnclosedElements) {
  MarkupWriter mismatched;
  mismatched.open("svg");
  mismatched.open("g");
  EXPECT_THROW(mismatched.close("svg"), std::logic_error);

  MarkupWriter unclosed;
  unclosed.open("html");
  EXPECT_THROW(unclosed.finish(), std::logic_error);

  MarkupWriter badName;
  EXPECT_THROW(badName.open("a onclick=x"), std::logic_error);
  EXPECT_THROW(badName.empty("line", {{"x1\" y", "0"}}), std::logic_error);
}

TEST(MarkupWriter, NumbersForCoordinates) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{3.0, 1, "3"},       {100.0, 1, "100"},   {12.346, 2, "12.35"}, {-0.04, 1, "0"},
               {-2.5, 1, "-2.5"},   {0.30000001, 3, "0.3"}, {NAN, 1, "0"},     {INFINITY, 1, "0"}};
  for (const auto& c : cases) EXPECT_EQ(number(c.value, c.decimals), c.text) << c.value;
}

// Any bytes at all in a title give a document that a real parser reads.
TEST(MarkupWriter, AnyTextGivesWellFormedXml) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  everyByte += std::string("\0 after a null", 14);
  MarkupWriter w;
  w.open("root", {{"title", everyByte}});
  w.text(everyByte);
  w.close("root");
  const testing::ScratchFolder scratch;
  const testing::ToolRun parse = testing::parseAsXml(scratch.write("every-byte.xml", w.finish()));
  EXPECT_EQ(parse.exitStatus, 0) << parse.output;
}

}  // namespace
}  // namespace kavri::plot
