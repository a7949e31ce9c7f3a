// Rows of fields under an optional header, as plain lists and CSV files hold peaks, turned into peaks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/column_names.h"
#include "input/peaks_as_read.h"
#include "input/position_units.h"

namespace kavri::input {

struct TableRow {
  int line = 0;  // in the file, from 1
  std::vector<std::string> fields;
};

struct PeakTable {
  std::optional<TableRow> header;
  std::vector<TableRow> rows;
  bool decimalComma = false;  // a comma may stand for the decimal point
};

// Fills read.peaks from the table: the position and intensity columns as the
// header names them (chooseColumns; without a header the first two), and
// the unit when the header states it. Throws InputError at the first row
// that does not give a number above 0 as its position or a number as its
// intensity, or whose fields do not line up with the header.
void readPeakTable(const std::string& path, const PeakTable& table, std::optional<GivenUnit> wanted,
                   PeaksAsRead& read);

// The same with the columns chosen by the caller.
void readPeakRows(const std::string& path, const PeakTable& table, const ColumnChoice& choice, PeaksAsRead& read);

// How a line that is neither comment nor peak is taken before the first
// peak: the first such line may be a title, a header may follow; anything
// else throws InputError at the line.
void takeLeadingLine(const std::string& path, const TableRow& row, const std::string& text, PeakTable& table,
                     PeaksAsRead& read, bool& titleTaken);

}  // namespace kavri::input
