// Peak tables exported with tabs between the columns and blanks inside the column names (HighScore: "Pos. [°2Th.]", "Height [cts]").
#include "input/tab_peak_table.h"

#include <algorithm>

#include "input/column_names.h"
#include "input/comment_lines.h"
#include "input/field_text.h"
#include "input/peak_table.h"

namespace kavri::input {
namespace {

// Cuts the line at each tab and trims each piece, so blanks inside a name survive: "Pos. [°2Th.]",
// a tab and "Height [cts]" give two fields, not four. An empty field between two tabs is kept,
// since dropping it would shift the later columns away from their header names.
std::vector<std::string> tabFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view field = trimmed(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    fields.emplace_back(field);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // A tab at the start or the end of the line leaves an empty field.
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  if (!fields.empty() && fields.front().empty()) fields.erase(fields.begin());
  return fields;
}

// "Pos. [°2Th.]": a position whose unit, in brackets, is 2θ.
std::string withUnitInName(const std::string& field) {
  // Rewrites only a name that columnNamed takes as a position without a unit: "Pos. [°2Th.]"
  // becomes "2theta (Pos. [°2Th.])". A width such as "FWHM Left [°2Th.]" also holds "2th", and the
  // role check keeps it from becoming a second position column.
  const std::optional<ColumnName> column = columnNamed(field);
  const std::string lower = lowerCase(field);
  if (column && column->role == ColumnRole::position && !column->unit && lower.find("2th") != std::string::npos) {
    return "2theta (" + field + ")";
  }
  return field;
}

// The first character alone decides, so "27,4460" counts as data before the table's decimal mark
// is known.
bool isDataLine(std::string_view text) {
  return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-' ||
                           text[0] == '+');
}

// One answer for the whole table: a point in any field settles it as false, whatever commas came
// before. Rows of "27,4460" and "1200" give true; without a comma anywhere the result is false.
bool usesDecimalCommas(const std::vector<TableRow>& rows) {
  bool comma = false;
  for (const TableRow& row : rows) {
    for (const std::string& f : row.fields) {
      if (f.find('.') != std::string::npos) return false;
      comma = comma || f.find(',') != std::string::npos;
    }
  }
  return comma;
}

}  // namespace

bool isTabSeparatedTable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string_view text = trimmed(line);
    if (text.empty() || isCommentLine(text)) continue;
    if (text.find('\t') == std::string_view::npos) return false;
    const std::vector<std::string> fields = tabFields(text);
    const bool blankInName = std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
      return f.find(' ') != std::string::npos;
    });
    // The first line with content decides and no later line is looked at.
    return blankInName && isHeader(fields);
  }
  return false;
}

PeaksAsRead readTabPeakTable(const std::string& path, const std::vector<std::string>& lines,
                             const ReadOptions& options) {
  PeaksAsRead read;
  read.format = "tab-table";
  readComments(lines, read);
  PeakTable table;
  bool titleTaken = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trimmed(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (text.empty() || isCommentLine(text)) continue;
    TableRow row{lineNumber, tabFields(text)};
    if (isDataLine(text)) {
      table.rows.push_back(std::move(row));
      continue;
    }
    // Must come before takeLeadingLine, which gets the row with its names already rewritten.
    std::transform(row.fields.begin(), row.fields.end(), row.fields.begin(), withUnitInName);
    takeLeadingLine(path, row, std::string(text), table, read, titleTaken);
  }
  // Needs every row, so it follows the loop, and it must precede readPeakTable, which gets the
  // numbers still as text.
  table.decimalComma = usesDecimalCommas(table.rows);
  readPeakTable(path, table, options.unit, read);
  return read;
}

}  // namespace kavri::input
