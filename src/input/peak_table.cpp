// Rows of fields under an optional header, as plain lists and CSV files hold peaks, turned into peaks.
#include "input/peak_table.h"

#include "input/column_names.h"
#include "input/input_file.h"
#include "input/field_text.h"

namespace kavri::input {
namespace {

// The column index counts from 0 but the message counts from 1, so column 0 under the header
// "2theta I" reads "column 1 ('2theta')". The bounds check keeps a column beyond the header's
// names to its number alone.
std::string columnLabel(const PeakTable& table, int column) {
  std::string label = "column " + std::to_string(column + 1);
  if (table.header && column < static_cast<int>(table.header->fields.size())) {
    label += " ('" + table.header->fields[column] + "')";
  }
  return label;
}

// Fields that do not line up with the header make every column after the
// first ambiguous: "hkl 2theta I" over "1 1 0 27.4 100".
void checkAlignment(const std::string& path, const PeakTable& table, const TableRow& row, const ColumnChoice& choice) {
  if (!table.header || row.fields.size() == table.header->fields.size()) return;
  // A differing field count does no harm while the position is in the first column and the
  // intensity is in one of the first two or absent: "2theta I" over "27.4 100 0.1" still reads
  // correctly. With "hkl 2theta I" the position has index 1, so a row of five fields throws below.
  if (choice.position == 0 && choice.intensity <= 1) return;
  throw InputError(path, row.line,
                   "the header on line " + std::to_string(table.header->line) + " names " +
                       std::to_string(table.header->fields.size()) + " columns but this line has " +
                       std::to_string(row.fields.size()) + " fields: expected one field per column");
}

ObservedPeak peakOf(const std::string& path, const PeakTable& table, const TableRow& row, const ColumnChoice& choice) {
  checkAlignment(path, table, row, choice);
  // checkAlignment passes every row of a table without a header, so the chosen column can still
  // lie past the end of the row. Index 2 on a row of two fields stops here, before the access
  // below.
  if (choice.position >= static_cast<int>(row.fields.size())) {
    throw InputError(path, row.line,
                     "expected a position in " + columnLabel(table, choice.position) + ", found only " +
                         std::to_string(row.fields.size()) + " fields");
  }
  const std::string& field = row.fields[choice.position];
  const std::optional<double> position = numberInField(field, table.decimalComma);
  if (!position) {
    throw InputError(path, row.line,
                     "expected a number as the position in " + columnLabel(table, choice.position) + ", found '" +
                         field + "'");
  }
  // The test is the same for every unit, as the unit is not passed in here. A d-spacing of 0 would
  // otherwise become a divisor in sinSquareOf.
  if (*position <= 0.0) {
    throw InputError(path, row.line, "expected a position above 0 in " + columnLabel(table, choice.position) +
                                         ", found " + field);
  }
  ObservedPeak peak;
  peak.position = *position;
  peak.sourceLine = row.line;
  // The intensity is optional: a negative index or a row too short for the column leaves it unset.
  // A lone "27.4" is therefore a valid peak.
  if (choice.intensity >= 0 && choice.intensity < static_cast<int>(row.fields.size())) {
    const std::string& text = row.fields[choice.intensity];
    // A blank cell counts as no intensity, while text that is not a number throws.
    if (!trimmed(text).empty()) {
      peak.intensity = numberInField(text, table.decimalComma);
      if (!peak.intensity) {
        throw InputError(path, row.line,
                         "expected a number as the intensity in " + columnLabel(table, choice.intensity) +
                             ", found '" + text + "'");
      }
    }
  }
  return peak;
}

}  // namespace

void readPeakTable(const std::string& path, const PeakTable& table, std::optional<GivenUnit> wanted,
                   PeaksAsRead& read) {
  ColumnChoice choice;
  // This holds only without a header; a header's choice replaces it whole, including the intensity
  // column.
  choice.intensity = 1;
  if (table.header) {
    std::string error;
    const std::optional<ColumnChoice> chosen = chooseColumns(table.header->fields, wanted, error);
    if (!chosen) throw InputError(path, table.header->line, error);
    choice = *chosen;
    // The unit is overwritten only when the header states one, so a unit set in read before the
    // call survives.
    if (choice.unit) {
      read.unit = choice.unit;
      read.unitSource = "the header's column '" + table.header->fields[choice.position] + "'";
    }
    if (!choice.note.empty()) read.notes.push_back(choice.note);
  }
  readPeakRows(path, table, choice, read);
}

// Peaks are appended in row order and the first bad row throws. The unit and the notes stay
// untouched, so a caller that chooses the columns itself must set them.
void readPeakRows(const std::string& path, const PeakTable& table, const ColumnChoice& choice, PeaksAsRead& read) {
  for (const TableRow& row : table.rows) read.peaks.push_back(peakOf(path, table, row, choice));
}

void takeLeadingLine(const std::string& path, const TableRow& row, const std::string& text, PeakTable& table,
                     PeaksAsRead& read, bool& titleTaken) {
  // Once a header or a peak stands, no more text is accepted, so a title can come before the
  // header but not after it.
  if (!table.rows.empty() || table.header) {
    throw InputError(path, row.line, "expected a peak line with a number first, found '" + text + "'");
  }
  // The header test comes before the title test, so that a row of column names is not taken as the
  // title.
  if (isHeader(row.fields)) {
    table.header = row;
    return;
  }
  if (titleTaken) {
    throw InputError(path, row.line,
                     "expected a header of column names (2theta, d, Intensity, ...) or a peak line, found '" + text +
                         "'");
  }
  // A title already found, for example in a comment, is kept. The line still uses up the one title
  // allowed, so a second line of this kind throws.
  if (read.title.empty()) read.title = text;
  titleTaken = true;
}

}  // namespace kavri::input
