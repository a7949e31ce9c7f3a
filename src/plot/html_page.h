// The frame of kavri's pages (XHTML with the style inline, nothing fetched), table rows, and links between files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plot/markup_writer.h"

namespace kavri::plot {

// Writes the document type, the head (title, style) and opens the body;
// closePage ends the body and the document. The page is XHTML that an HTML
// browser reads as it is: only void elements are ever written empty.
void openPage(MarkupWriter& w, std::string_view title);
void closePage(MarkupWriter& w);

struct Column {
  std::string name;
  bool numbers = true;  // right-aligned; words are left-aligned
};

void headerRow(MarkupWriter& w, const std::vector<Column>& columns);

// A cell of numbers (right-aligned) or of words.
void numberCell(MarkupWriter& w, std::string_view text);
void textCell(MarkupWriter& w, std::string_view text);

// A path made fit for href: '/' between the parts, every byte outside the
// unreserved characters of RFC 3986 percent-encoded (so that a file named
// "a #1.html" still links to itself).
std::string hrefOf(const std::filesystem::path& path);

// The link from a page in the folder `from` to the file `target`: relative
// when both lie under one root, else the absolute path.
std::string linkTo(const std::filesystem::path& target, const std::filesystem::path& from);

}  // namespace kavri::plot
