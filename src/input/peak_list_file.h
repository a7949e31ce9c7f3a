// Reading a peak list from a file of any format `kavri index` knows, told apart by its content.
#pragma once

#include <string>
#include <vector>

#include "input/peak_list.h"
#include "input/read_options.h"

namespace kavri::input {

enum class InputFormat { cards, plain, csv, gsas2PeakList, gsas2SavedPeaks, tabTable };

// "cards", "plain", "csv", "gsas2-peak-list", "gsas2-pkslst", "tab-table".
const char* formatName(InputFormat format);

// In this order: GSAS-II's saved peaks (its first line, or bracketed
// peaks), GSAS-II's exported peak list (a "# pos ... int" header), the card
// format (END*, or a card of a known keyword), CSV (the .csv extension, or
// a first line of names with commas or semicolons; a header of names with
// blanks between tabs first makes a tab-separated table), else a plain list.
// Comment lines marked ';' before the table (Jade) are comments.
InputFormat detectFormat(const std::string& path, const std::vector<std::string>& lines);

// Reads the file and makes the peak list the search and the verdict take.
// Throws InputError naming the file, the line and what was expected.
PeakList readPeakList(const std::string& path, const ReadOptions& options);

// The same on lines already read.
PeakList readPeakListFrom(const std::string& path, const std::vector<std::string>& lines, const ReadOptions& options);

}  // namespace kavri::input
