// Plain peak lists: one peak per line, the position first, separated by blanks, tabs, commas or semicolons.
#include "input/plain_peak_list.h"

#include <algorithm>

#include "input/column_names.h"
#include "input/comment_lines.h"
#include "input/field_text.h"
#include "input/peak_table.h"

namespace kavri::input {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsLikeNumber(std::string_view text) {
  return !text.empty() && (isDigit(text[0]) || text[0] == '+' || text[0] == '-' || text[0] == '.');
}

std::vector<std::string> splitOn(std::string_view text, std::string_view separators) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(separators, pos)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(separators, pos), text.size());
    fields.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

// Commas are decimal commas when semicolons separate the fields, or when
// every comma of the peak lines sits inside a number between blanks.
bool usesDecimalCommas(const std::vector<std::string>& lines) {
  bool decimal = false;
  for (const std::string& line : lines) {
    const std::string_view text = trimmed(line);
    if (!startsLikeNumber(text)) continue;
    if (text.find(';') != std::string_view::npos) return true;
    if (text.find(',') == std::string_view::npos) continue;
    for (const std::string& token : splitOn(text, " \t")) {
      if (token.find(',') == std::string::npos) continue;
      if (!isDecimalCommaNumber(token)) return false;
      decimal = true;
    }
  }
  return decimal;
}

std::vector<std::string> fieldsOf(std::string_view text, bool decimalComma) {
  return splitOn(text, decimalComma ? " \t;" : " \t;,");
}

// A header's names without the units in brackets: "2θ (deg)  I (counts)".
std::string withoutBrackets(std::string_view text) {
  std::string kept;
  int depth = 0;
  for (const char c : text) {
    if (c == '(' || c == '[') ++depth;
    if (depth == 0) kept.push_back(c);
    if ((c == ')' || c == ']') && depth > 0) --depth;
  }
  return kept;
}

// A comment made only of column names, "# 2theta  I  FWHM", names the columns.
bool isCommentedHeader(const std::vector<std::string>& fields) {
  return !fields.empty() && std::all_of(fields.begin(), fields.end(), [](const std::string& f) {
    return columnNamed(f).has_value();
  }) && isHeader(fields);
}

}  // namespace

PeaksAsRead readPlainPeakList(const std::string& path, const std::vector<std::string>& lines,
                              const ReadOptions& options) {
  PeaksAsRead read;
  read.format = "plain";
  PeakTable table;
  table.decimalComma = usesDecimalCommas(lines);
  readComments(lines, read, table.decimalComma);
  std::optional<TableRow> commentedHeader;
  bool titleTaken = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trimmed(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (text.empty()) continue;
    if (isCommentLine(text)) {
      const std::vector<std::string> names = fieldsOf(withoutBrackets(commentText(text)), table.decimalComma);
      if (table.rows.empty() && isCommentedHeader(names)) commentedHeader = TableRow{lineNumber, names};
      continue;
    }
    TableRow row{lineNumber, fieldsOf(text, table.decimalComma)};
    if (row.fields.empty()) continue;  // separators only
    if (numberInField(row.fields[0], table.decimalComma)) {
      table.rows.push_back(std::move(row));
      continue;
    }
    row.fields = fieldsOf(withoutBrackets(text), table.decimalComma);
    takeLeadingLine(path, row, std::string(text), table, read, titleTaken);
  }
  if (!table.header && commentedHeader) table.header = commentedHeader;
  readPeakTable(path, table, options.unit, read);
  return read;
}

}  // namespace kavri::input
