// Text scans: columns of 2θ, counts and an optional e.s.d. (.xy, .xye, .csv), or 2θ-count pairs repeated along a line (.PRN).
#include "scan/column_scan.h"

#include <cmath>
#include <optional>
#include <vector>

#include "input/input_file.h"
#include "input/wavelengths.h"
#include "scan/number_tokens.h"
#include "scan/scan_bytes.h"

namespace kavri::scan {
namespace {

// Turns the text of a column scan into a MeasuredScan in one pass over its lines. Until a line of
// numbers appears, lines are treated as header and can supply the title, the wavelength and the
// news that Kα2 was removed. The first line holding two or more numbers fixes both the layout and
// the decimal separator for the rest of the text. From then on a line that does not fit that
// layout is refused with its line number, and the format name and the Poisson flag are derived
// after the last line.
std::string_view trimmedText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool isCommentText(std::string_view text) {
  return !text.empty() && (text[0] == '#' || text[0] == '!' || text[0] == ';' || text[0] == '\'');
}

// Pairs along a line: an even number of values at least four, the first of
// each pair rising.
bool isRowOfPairs(const std::vector<double>& numbers) {
  // The strict rise separates pairs from plain columns: 10.00 120 10.02 131 is two points, while
  // 30.00 120 11 0 counts as columns because 11 is below 30.
  if (numbers.size() < 4 || numbers.size() % 2 != 0) return false;
  for (std::size_t i = 2; i < numbers.size(); i += 2) {
    if (!(numbers[i] > numbers[i - 2])) return false;
  }
  return true;
}

ColumnLayout layoutOf(const std::vector<double>& first) {
  // Pairs are tested first because four or more values would also pass the test for an e.s.d.
  // column.
  if (isRowOfPairs(first)) return ColumnLayout::pairsAlongLines;
  return first.size() >= 3 ? ColumnLayout::twoThetaCountsEsd : ColumnLayout::twoThetaCounts;
}

// Semicolons between the fields and a comma inside a number: a spreadsheet
// of a locale that writes 5,02 for 5.02.
bool usesDecimalCommas(std::string_view line) {
  // Both signs are needed: "5,02;120" qualifies, while in "5.02,120" the comma merely separates
  // fields.
  return line.find(';') != std::string_view::npos && line.find(',') != std::string_view::npos;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII letters change, so the UTF-8 bytes of α pass through intact for the search in
    // saysAlpha2Stripped.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// "Ka2 stripped", "Kα2 removed", "alpha2 stripped" in a header line.
bool saysAlpha2Stripped(std::string_view text) {
  const std::string lower = lowerCase(text);
  // The literal is split before the 2 because a hex escape takes in as many hex digits as follow
  // it; "\xb12" would be read as one escape.
  const bool alpha2 = lower.find("ka2") != std::string::npos || lower.find("k\xce\xb1" "2") != std::string::npos ||
                      lower.find("alpha2") != std::string::npos || lower.find("alpha-2") != std::string::npos;
  return alpha2 && (lower.find("strip") != std::string::npos || lower.find("remov") != std::string::npos);
}

void takeHeaderLine(const std::string& path, std::string_view text, MeasuredScan& scan, int lineNumber) {
  std::string_view comment = isCommentText(text) ? trimmedText(text.substr(1)) : text;
  if (scan.title.empty() && !comment.empty()) scan.title = std::string(comment);
  // This runs before the early return for a known wavelength, so a later header line can still
  // report the stripping.
  if (saysAlpha2Stripped(comment)) {
    scan.radiation.alpha2Stripped = true;
    if (scan.radiation.source.empty()) scan.radiation.source = "the header on line " + std::to_string(lineNumber);
  }
  if (scan.radiation.alpha1) return;
  const input::WavelengthStatement statement = input::wavelengthInComment(comment);
  if (!statement.stated) return;
  // A wavelength stated but unusable is refused, as in a peak list's comment.
  if (!statement.reading.angstrom) throw input::InputError(path, lineNumber, statement.reading.fault);
  scan.radiation.alpha1 = *statement.reading.angstrom;
  // The line giving the wavelength replaces a source noted earlier for the stripping alone.
  scan.radiation.source = "the header on line " + std::to_string(lineNumber);
}

}  // namespace

MeasuredScan readColumnScan(const std::string& path, std::string_view text) {
  MeasuredScan scan;
  scan.sourceFile = path;
  const std::vector<std::string_view> lines = linesOf(text);
  std::optional<ColumnLayout> layout;
  bool decimalComma = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trimmedText(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    if (!layout) {
      decimalComma = usesDecimalCommas(line);
      // A comment line goes to the header even when it consists of numbers, so "# 10.0 120" cannot
      // fix the layout.
      const std::optional<std::vector<double>> numbers = isCommentText(line) ? std::nullopt : numbersOfLine(line, decimalComma);
      if (!numbers || numbers->empty()) {
        takeHeaderLine(path, line, scan, lineNumber);
        continue;
      }
      if (numbers->size() == 1) {
        // DASH's .xye: the wavelength alone on the first line.
        const double value = numbers->front();
        // A lone number is accepted once, and only while no wavelength is known; a second one, or
        // one after a header that stated the wavelength, is refused below.
        if (scan.twoTheta.empty() && !scan.radiation.alpha1 && value >= input::shortestWavelength &&
            value <= input::longestWavelength) {
          scan.radiation.alpha1 = value;
          scan.radiation.source = "the number alone on line " + std::to_string(lineNumber);
          continue;
        }
        throw input::InputError(path, lineNumber, "expected 2θ and counts, found one number");
      }
      layout = layoutOf(*numbers);
    }
    // Comments between data lines are skipped without being searched for a wavelength or title.
    if (isCommentText(line)) continue;
    const std::optional<std::vector<double>> numbers = numbersOfLine(line, decimalComma);
    if (!numbers) {
      throw input::InputError(path, lineNumber, "expected numbers (2θ, counts" +
                                                    std::string(*layout == ColumnLayout::twoThetaCountsEsd ? ", e.s.d.)" : ")") +
                                                    ", found '" + std::string(line.substr(0, 40)) + "'");
    }
    const std::vector<double>& v = *numbers;
    if (*layout == ColumnLayout::pairsAlongLines) {
      // Lines may differ in length, such as a shorter last one, as long as each position has its
      // count.
      if (v.size() % 2 != 0) throw input::InputError(path, lineNumber, "an odd number of values in a line of 2θ-count pairs");
      for (std::size_t k = 0; k < v.size(); k += 2) {
        scan.twoTheta.push_back(v[k]);
        scan.counts.push_back(v[k + 1]);
      }
      continue;
    }
    // Columns beyond the wanted ones are ignored, but a missing one is refused, which keeps sigma
    // as long as counts.
    const std::size_t wanted = *layout == ColumnLayout::twoThetaCountsEsd ? 3 : 2;
    if (v.size() < wanted) {
      throw input::InputError(path, lineNumber, "expected " + std::to_string(wanted) + " numbers, found " +
                                                    std::to_string(v.size()));
    }
    scan.twoTheta.push_back(v[0]);
    scan.counts.push_back(v[1]);
    if (wanted == 3) scan.sigma.push_back(v[2]);
  }
  if (!layout) throw input::InputError(path, 0, "no scan data: no line of numbers found");
  switch (*layout) {
    case ColumnLayout::pairsAlongLines:
      scan.format = "pairs-along-lines";
      break;
    case ColumnLayout::twoThetaCountsEsd:
      scan.format = "xye-columns";
      break;
    default:
      scan.format = "xy-columns";
  }
  // Counts that are not whole numbers were scaled or averaged: their
  // scatter is not √counts.
  bool whole = true;
  for (double c : scan.counts) {
    if (c != std::floor(c)) {
      whole = false;
      break;
    }
  }
  // A count of 12.5 clears the flag in a two-column scan, but not in one with an e.s.d. column.
  scan.countsArePoissonian = whole || !scan.sigma.empty();
  return scan;
}

}  // namespace kavri::scan
