// The frame of kavri's pages (XHTML with the style inline, nothing fetched), table rows, and links between files.
#include "plot/html_page.h"

#include <cstdio>

namespace kavri::plot {
namespace {

namespace fs = std::filesystem;

// Black and white prints keep every distinction: unindexed rows are in
// italics as well as in colour.
constexpr const char* pageStyle = R"(
body { font-family: "DejaVu Sans", Verdana, Helvetica, Arial, sans-serif; color: #111; background: #fff;
       max-width: 1010px; margin: 1.5em auto; padding: 0 1em; line-height: 1.45; }
h1 { font-size: 1.45em; margin: 0 0 0.2em; }
h2 { font-size: 1.15em; margin: 1.6em 0 0.5em; padding-bottom: 0.15em; border-bottom: 1px solid #bbb; }
p { margin: 0.3em 0; }
.about { color: #444; }
.note { color: #444; font-size: 0.9em; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; font-size: 0.88em; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.55em; border-bottom: 1px solid #ddd; text-align: right; white-space: nowrap; }
th { background: #eee; border-bottom: 1px solid #999; }
th.text, td.text { text-align: left; }
tr.best td { font-weight: bold; }
tr.unindexed td { color: #a34400; font-style: italic; }
tr.refused td, tr.failed td { color: #a34400; }
td.message { white-space: normal; min-width: 16em; max-width: 32em; overflow-wrap: anywhere; }
.verdict { font-size: 1.1em; margin: 0.4em 0; }
.word-certain, .word-probable { color: #1a6b1a; }
.word-ambiguous { color: #8a5a00; }
.word-doubtful, .word-none { color: #a34400; }
table.cell th { background: none; text-align: left; border-bottom: 1px solid #ddd; }
dl.settings { display: grid; grid-template-columns: repeat(auto-fill, minmax(11em, 1fr)); gap: 0.1em 1.2em;
              font-size: 0.88em; margin: 0; }
dl.settings div { display: flex; justify-content: space-between; border-bottom: 1px solid #eee; }
dl.settings dt { font-weight: bold; }
dl.settings dd { margin: 0; }
dl.settings div { flex-wrap: wrap; }
dl.settings dd.meaning { flex-basis: 100%; color: #555; font-size: 0.85em; }
figure { margin: 0.5em 0; }
figure svg { max-width: 100%; height: auto; }
footer { margin-top: 2em; color: #666; font-size: 0.85em; }
@media print { body { max-width: none; } h2 { break-after: avoid; } figure { break-inside: avoid; } }
)";

// Supplies the shared frame for pages and the safe spelling of links between them. A page starts
// with openPage, which leaves the body open for the caller's content, and ends with closePage;
// rows written in between use headerRow with numberCell and textCell, whose class names match the
// inline style. Links go from linkTo, which finds a relative path, to hrefOf, which
// percent-encodes it byte by byte.
bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

void openPage(MarkupWriter& w, std::string_view title) {
  w.markup("<!DOCTYPE html>\n");
  w.open("html", {{"xmlns", "http://www.w3.org/1999/xhtml"}, {"lang", "en"}});
  w.markup("\n");
  w.open("head");
  w.markup("\n");
  // Stands before the title so that a browser knows the encoding before it meets any text outside
  // ASCII, such as λ or Å.
  w.empty("meta", {{"charset", "utf-8"}});
  w.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
  w.element("title", {}, title);
  w.markup("\n");
  w.open("style");
  // The style holds neither '<' nor '&', so it reads the same to an HTML parser, which takes style
  // content raw, and to an XML parser, which does not. Keep it so when adding rules.
  w.text(pageStyle);
  w.close("style");
  w.close("head");
  w.open("body");
  w.markup("\n");
}

void closePage(MarkupWriter& w) {
  // The head was already closed by openPage, so just these two elements remain; anything the
  // caller opened in the body must be closed first.
  w.close("body");
  w.close("html");
}

void headerRow(MarkupWriter& w, const std::vector<Column>& columns) {
  w.open("tr");
  for (const Column& column : columns) {
    // Uses the same "text" class as textCell, so a heading lines up with the words under it;
    // without a class the style aligns to the right.
    w.element("th", column.numbers ? Attributes{} : Attributes{{"class", "text"}}, column.name);
  }
  w.close("tr");
}

void numberCell(MarkupWriter& w, std::string_view text) { w.element("td", {}, text); }

void textCell(MarkupWriter& w, std::string_view text) { w.element("td", {{"class", "text"}}, text); }

std::string hrefOf(const fs::path& path) {
  std::string href;
  // The bytes are read as unsigned: a negative char would widen to an int and print as FFFFFFC3
  // instead of C3. The generic form has '/' between the parts on every platform.
  for (const unsigned char c : path.generic_string()) {
    if (isUnreserved(c) || c == '/') {
      href += static_cast<char>(c);
    } else {
      // Room for '%', two hex digits and the closing zero. The name "a #1.html" becomes
      // "a%20%231.html".
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      href += escape;
    }
  }
  return href;
}

std::string linkTo(const fs::path& target, const fs::path& from) {
  std::error_code error;
  // Both paths are made absolute and normalised by their text alone, so symbolic links are not
  // followed and the target need not exist yet.
  const fs::path absoluteTarget = fs::absolute(target, error).lexically_normal();
  const fs::path absoluteFrom = fs::absolute(from.empty() ? fs::path(".") : from, error).lexically_normal();
  // From the folder out/pages to out/a.json this gives "../a.json". It is empty when no relative
  // path exists, as between two drives, and the absolute path is used then.
  const fs::path relative = absoluteTarget.lexically_relative(absoluteFrom);
  return hrefOf(relative.empty() ? absoluteTarget : relative);
}

}  // namespace kavri::plot
