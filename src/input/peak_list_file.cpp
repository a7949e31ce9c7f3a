// Reading a peak list from a file of any format `kavri index` knows, told apart by its content.
#include "input/peak_list_file.h"

#include <algorithm>
#include <filesystem>

#include "input/card_data_set.h"
#include "input/column_names.h"
#include "input/comment_lines.h"
#include "input/csv_peak_list.h"
#include "input/gsas2_peak_list.h"
#include "input/gsas2_saved_peaks.h"
#include "input/input_file.h"
#include "input/field_text.h"
#include "input/peak_list_assembly.h"
#include "input/plain_peak_list.h"
#include "input/semicolon_comments.h"
#include "input/tab_peak_table.h"
#include "input/text_encoding.h"
#include "run/control_cards.h"

namespace kavri::input {
namespace {

// "CHOICE=3," and the like: a keyword of the card language before "=".
bool isCardLine(std::string_view line) {
  // The text before the first "=" is trimmed and put in upper case before the lookup, so " choice
  // = 3," is found as CHOICE. A comment line that holds "=" does not count, and the table's first
  // entry is left out of the search.
  const std::string_view text = trimmed(line);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || isCommentLine(text)) return false;
  std::string key(trimmed(text.substr(0, equals)));
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::find(std::begin(keywordTable) + 1, std::end(keywordTable), key) != std::end(keywordTable);
}

// Only the last extension counts, in any letter case: "scan.CSV" passes, "scan.csv.txt" does not.
bool hasCsvExtension(const std::string& path) {
  return lowerCase(std::filesystem::path(path).extension().string()) == ".csv";
}

// The first line that is neither blank nor a comment: a header with commas
// or semicolons makes a CSV file.
bool startsWithCsvHeader(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string_view text = trimmed(line);
    if (text.empty() || isCommentLine(text)) continue;
    // This one line decides, whatever follows it. A number in its first field means data and not a
    // header: "27,4 100" is cut at the comma, "27" reads as a number, and the answer is false.
    return text.find_first_of(",;") != std::string_view::npos && !numberInField(text.substr(0, text.find_first_of(",; \t")));
  }
  return false;
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Spreadsheets often save UTF-8 with a byte-order mark, which would make the
// first column's name unknown.
std::vector<std::string> withoutByteOrderMark(std::vector<std::string> lines) {
  // The rfind from position 0 is a prefix test, so the same three bytes further into the line
  // stay.
  if (!lines.empty() && lines[0].rfind("\xef\xbb\xbf", 0) == 0) lines[0].erase(0, 3);
  return lines;
}

}  // namespace


const char* formatName(InputFormat format) {
  switch (format) {
    case InputFormat::cards:
      return "cards";
    case InputFormat::csv:
      return "csv";
    case InputFormat::gsas2PeakList:
      return "gsas2-peak-list";
    case InputFormat::gsas2SavedPeaks:
      return "gsas2-pkslst";
    case InputFormat::tabTable:
      return "tab-table";
    default:
      return "plain";
  }
}

InputFormat detectFormat(const std::string& path, const std::vector<std::string>& lines) {
  if (looksLikeGsas2SavedPeaks(lines)) return InputFormat::gsas2SavedPeaks;
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return isGsas2PeakHeader(l); })) {
    return InputFormat::gsas2PeakList;
  }
  // One card line anywhere is enough, and this comes before the extension is looked at: a .csv
  // file with a line "WAVE=1.54" is read as cards.
  if (looksLikeCardDataSet(lines) || std::any_of(lines.begin(), lines.end(), isCardLine)) return InputFormat::cards;
  // Tested before CSV, so that a tab-separated table saved as .csv still goes to the tab reader.
  if (isTabSeparatedTable(lines)) return InputFormat::tabTable;
  if (hasCsvExtension(path) || startsWithCsvHeader(lines)) return InputFormat::csv;
  return InputFormat::plain;
}

// The path does more than name the file in errors: its extension takes part in the detection and
// its file name may become the title.
PeakList readPeakListFrom(const std::string& path, const std::vector<std::string>& fileLines,
                          const ReadOptions& options) {
  // The byte-order mark goes first, or it would stand before the first line's text in every later
  // test. Detection and the readers then get the same marked lines.
  const std::vector<std::string> lines = withSemicolonCommentsMarked(withoutByteOrderMark(fileLines));
  const InputFormat format = detectFormat(path, lines);
  // Block 1 passes for any format, since a file with a single list has that one.
  if (options.block > 1 && format != InputFormat::gsas2PeakList) {
    throw InputError(path, 0, "--block " + std::to_string(options.block) + ": the file is " +
                                  formatName(format) + " and holds one peak list");
  }
  PeaksAsRead read;
  switch (format) {
    case InputFormat::cards:
      read = readCardPeaks(path, lines);
      break;
    case InputFormat::csv:
      read = readCsvPeakList(path, lines, options);
      break;
    case InputFormat::gsas2PeakList:
      read = readGsas2PeakList(path, lines, options);
      break;
    case InputFormat::gsas2SavedPeaks:
      read = readGsas2SavedPeaks(path, lines);
      break;
    case InputFormat::tabTable:
      read = readTabPeakTable(path, lines, options);
      break;
    default:
      read = readPlainPeakList(path, lines, options);
      break;
  }
  // Set before the assembly, which writes the title into the data set text whenever it builds that
  // text anew.
  if (read.title.empty()) read.title = fileName(path);
  return assemblePeakList(path, std::move(read), options);
}

PeakList readPeakList(const std::string& path, const ReadOptions& options) {
  return readPeakListFrom(path, readTextLines(path), options);
}

}  // namespace kavri::input
