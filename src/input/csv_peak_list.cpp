// Peak tables saved by spreadsheets as CSV: a header row, fields separated by commas (or semicolons with decimal commas).
#include "input/csv_peak_list.h"

#include <utility>

#include "input/column_names.h"
#include "input/comment_lines.h"
#include "input/input_file.h"
#include "input/field_text.h"
#include "input/peak_table.h"

namespace kavri::input {
namespace {

char separatorOf(std::string_view line) {
  if (line.find(';') != std::string_view::npos) return ';';
  if (line.find(',') != std::string_view::npos) return ',';
  return '\t';
}

// The fields of one line; a doubled quote inside quotes is one quote.
std::vector<std::string> csvFields(const std::string& path, int lineNumber, std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field.push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back(trimmed(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (quoted) throw InputError(path, lineNumber, "a quoted field is not closed: expected a second \"");
  fields.emplace_back(trimmed(field));
  return fields;
}

// Whether the table writes numbers with decimal commas, as a wavelength in
// its comments then is: under semicolons, or when a field holds a comma
// (quoted, or under tabs).
bool hasDecimalCommas(const PeakTable& table, char separator) {
  if (separator == ';') return true;
  for (const TableRow& row : table.rows) {
    for (const std::string& field : row.fields) {
      if (field.find(',') != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace

PeaksAsRead readCsvPeakList(const std::string& path, const std::vector<std::string>& lines,
                            const ReadOptions& options) {
  PeaksAsRead read;
  read.format = "csv";
  PeakTable table;
  table.decimalComma = true;  // a comma inside a field can only be a decimal comma
  char separator = 0;
  bool titleTaken = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trimmed(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (text.empty() || isCommentLine(text)) continue;
    if (separator == 0) {
      // The first header or peak line sets the separator; a title may come before it.
      const char guess = separatorOf(text);
      TableRow row{lineNumber, csvFields(path, lineNumber, text, guess)};
      if (!numberInField(row.fields.front(), true) && !isHeader(row.fields)) {
        takeLeadingLine(path, row, std::string(text), table, read, titleTaken);
        continue;
      }
      separator = guess;
    }
    TableRow row{lineNumber, csvFields(path, lineNumber, text, separator)};
    if (numberInField(row.fields.front(), true)) {
      table.rows.push_back(std::move(row));
    } else {
      takeLeadingLine(path, row, std::string(text), table, read, titleTaken);
    }
  }
  // The comments are read once the separator is known; their title goes
  // before a title line's, as in plain lists.
  const std::string titleLine = std::exchange(read.title, {});
  readComments(lines, read, hasDecimalCommas(table, separator));
  if (read.title.empty()) read.title = titleLine;
  readPeakTable(path, table, options.unit, read);
  return read;
}

}  // namespace kavri::input
