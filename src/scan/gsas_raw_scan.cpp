// GSAS raw files of constant-wavelength scans (.gsa, .gss, .fxye, .raw, .XRA): a BANK line, then STD, ESD, ALT or FXYE records.
#include "scan/gsas_raw_scan.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "input/input_file.h"
#include "scan/number_tokens.h"
#include "scan/scan_bytes.h"

namespace kavri::scan {
namespace {

// The BANK line lies within the first lines, after the title and a few
// comment or "Instrument parameter" lines.
constexpr std::size_t linesBeforeBank = 40;

// Reads the first bank of a GSAS raw file into a MeasuredScan. The BANK line is parsed first,
// because its point count, binning and record type decide how the following lines are cut up and
// when reading stops. Fixed-width records go through fieldAt, free-format ones through
// numbersOfLine, and both append to the scan's vectors in parallel. Positions come either from the
// records themselves or, when these hold none, from the bank's start and step once the points have
// been counted.
enum class RecordType { std, esd, alt, fxy, fxye };

struct BankLine {
  long points = 0;
  double start = 0.0, step = 0.0;  // centidegrees
  RecordType type = RecordType::std;
};

// Searching backwards from position 0 tests just the start of the line, so a BANK preceded by a
// blank does not match.
bool startsWithBank(std::string_view line) { return line.rfind("BANK", 0) == 0; }

std::vector<std::string> wordsOf(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::optional<RecordType> recordTypeNamed(const std::string& word) {
  if (word == "STD") return RecordType::std;
  if (word == "ESD") return RecordType::esd;
  if (word == "ALT") return RecordType::alt;
  if (word == "FXY") return RecordType::fxy;
  if (word == "FXYE") return RecordType::fxye;
  return std::nullopt;
}

// The words are, in order, BANK, bank, points, records, binning, start and step; the bank and
// records words are not used. "BANK 1 5000 500 CONST 1000 2 0 0 ESD" gives 5000 points from 10.00°
// in steps of 0.02°, in ESD records.
BankLine bankLineOf(const std::string& path, std::string_view line, int lineNumber) {
  const std::vector<std::string> words = wordsOf(line);
  // It always throws; the BankLine return type merely lets callers write "return refuse(...)"
  // inside a function that returns one.
  auto refuse = [&](const std::string& reason) -> BankLine { throw input::InputError(path, lineNumber, reason); };
  if (words.size() < 5) return refuse("a BANK line needs the bank, the points, the records and the binning");
  BankLine bank;
  const std::optional<double> points = numberToken(words[2]);
  // The range and whole-number tests come before the cast to long, so the conversion is exact and
  // at least one point is expected.
  if (!points || *points < 1 || *points > 1e7 || *points != std::floor(*points)) {
    return refuse("the BANK line's number of points is not a whole number: '" + words[2] + "'");
  }
  bank.points = static_cast<long>(*points);
  const std::string& binning = words[4];
  if (binning == "RALF" || binning == "TIME_MAP" || binning == "SLOG") {
    return refuse("binning " + binning + " is a time-of-flight bank; only constant-wavelength (CONST) scans are read");
  }
  if (binning != "CONST" && binning != "CONS") return refuse("unknown binning '" + binning + "' (CONST expected)");
  std::optional<double> start = words.size() > 5 ? numberToken(words[5]) : std::nullopt;
  std::optional<double> step = words.size() > 6 ? numberToken(words[6]) : std::nullopt;
  // Writing the test as !(step > 0) also turns away a NaN, which a test for step <= 0 would let
  // through.
  if (!start || !step || !(*step > 0.0)) return refuse("the BANK line needs the start and a positive step in centidegrees");
  bank.start = *start;
  bank.step = *step;
  // The record type is the last word; without one the records are STD.
  if (const std::optional<RecordType> type = recordTypeNamed(words.back())) bank.type = *type;
  return bank;
}

// A fixed-width field, blank meaning absent.
std::optional<double> fieldAt(std::string_view line, std::size_t start, std::size_t width, bool& malformed) {
  // A field starting past the end counts as blank; without this test substr would throw. A field
  // cut off by the end of the line is read from what remains.
  if (start >= line.size()) return std::nullopt;
  std::string_view field = line.substr(start, width);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  field = field.substr(first, field.find_last_not_of(' ') - first + 1);
  const std::optional<double> value = numberToken(field);
  // An empty result has two meanings: blank if the flag is untouched, unreadable if it is set. The
  // flag is never cleared here, so one check by the caller covers several fields.
  if (!value) malformed = true;
  return value;
}

[[noreturn]] void refuseRecord(const std::string& path, int lineNumber, const char* what) {
  throw input::InputError(path, lineNumber, std::string("expected ") + what + " in a GSAS record");
}

}  // namespace

bool looksLikeGsasRaw(std::string_view text) {
  // Only the first 8192 characters are split, which keeps the test cheap on long files;
  // readGsasRawScan itself searches the whole text for the BANK line.
  const std::vector<std::string_view> lines = linesOf(text.substr(0, 8192));
  for (std::size_t i = 0; i < lines.size() && i < linesBeforeBank; ++i) {
    if (startsWithBank(lines[i])) return true;
  }
  return false;
}

MeasuredScan readGsasRawScan(const std::string& path, std::string_view text) {
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = "gsas-raw";
  const std::vector<std::string_view> lines = linesOf(text);
  std::size_t bankIndex = 0;
  while (bankIndex < lines.size() && !startsWithBank(lines[bankIndex])) ++bankIndex;
  if (bankIndex == lines.size()) throw input::InputError(path, 0, "no BANK line: not a GSAS raw file");
  // When the BANK line comes first there is no title line, and the title stays empty.
  if (bankIndex > 0) {
    const std::string_view title = lines[0];
    const std::size_t first = title.find_first_not_of(' ');
    if (first != std::string_view::npos) scan.title = std::string(title.substr(first, title.find_last_not_of(' ') - first + 1));
  }
  const BankLine bank = bankLineOf(path, lines[bankIndex], static_cast<int>(bankIndex) + 1);
  const auto wanted = static_cast<std::size_t>(bank.points);
  std::vector<double>& x = scan.twoTheta;
  std::vector<double>& y = scan.counts;
  std::vector<double>& e = scan.sigma;
  bool counters = false;
  // Reading ends at the announced count, even in the middle of a record, so padding after the last
  // point is not taken as data.
  for (std::size_t i = bankIndex + 1; i < lines.size() && y.size() < wanted; ++i) {
    const std::string_view line = lines[i];
    const int lineNumber = static_cast<int>(i) + 1;
    // Points of a second bank must not fill up a short first one; the shortfall is refused after
    // the loop.
    if (startsWithBank(line)) break;
    bool malformed = false;
    switch (bank.type) {
      case RecordType::std:
        for (std::size_t k = 0; k < 10 && y.size() < wanted; ++k) {
          // Group k starts at column 8k, counted from 0: for k = 1 the counters are in columns 8
          // and 9 and the count in 10 to 15.
          const std::optional<double> nctr = fieldAt(line, 8 * k, 2, malformed);
          const std::optional<double> count = fieldAt(line, 8 * k + 2, 6, malformed);
          // Unreadable fields are checked before blank ones, since both come back empty and a
          // blank merely ends the line.
          if (malformed) refuseRecord(path, lineNumber, "a count of 6 columns after 2 for the counters");
          if (!count) break;
          // Blank or zero counters mean a single one.
          const double n = nctr && *nctr > 0 ? *nctr : 1.0;
          counters = counters || n != 1.0;
          y.push_back(*count);
          // With n counters the e.s.d. is √(count/n): a count of 400 from 4 counters gives 10. The
          // floor of 1 keeps a zero count from getting an e.s.d. of zero.
          e.push_back(std::sqrt(std::max(*count, 1.0) / n));
        }
        break;
      case RecordType::esd:
        for (std::size_t k = 0; k < 5 && y.size() < wanted; ++k) {
          const std::optional<double> count = fieldAt(line, 16 * k, 8, malformed);
          const std::optional<double> esd = fieldAt(line, 16 * k + 8, 8, malformed);
          if (malformed) refuseRecord(path, lineNumber, "pairs of count and e.s.d. of 8 columns each");
          // This leaves the loop over the groups, so the next line is tried; a count without its
          // e.s.d. is dropped, not stored by half.
          if (!count || !esd) break;
          y.push_back(*count);
          e.push_back(*esd);
        }
        break;
      case RecordType::alt:
        for (std::size_t k = 0; k < 4 && y.size() < wanted; ++k) {
          const std::optional<double> position = fieldAt(line, 20 * k, 8, malformed);
          const std::optional<double> count = fieldAt(line, 20 * k + 8, 7, malformed);
          const std::optional<double> esd = fieldAt(line, 20 * k + 15, 5, malformed);
          if (malformed) refuseRecord(path, lineNumber, "groups of position, count and e.s.d. of 8, 7 and 5 columns");
          if (!position || !count || !esd) break;
          // ALT records carry their own positions, so x is filled here and the start and step go
          // unused.
          x.push_back(*position / 100.0);
          y.push_back(*count);
          e.push_back(*esd);
        }
        break;
      case RecordType::fxy:
      case RecordType::fxye: {
        const std::optional<std::vector<double>> numbers = numbersOfLine(line);
        const std::size_t need = bank.type == RecordType::fxye ? 3 : 2;
        // There is one point to a line with exactly the needed number of values; an extra value is
        // refused too, while a line without values is passed over.
        if (!numbers || (numbers->size() != need && !numbers->empty())) {
          refuseRecord(path, lineNumber, need == 3 ? "position, count and e.s.d." : "position and count");
        }
        if (numbers->empty()) break;
        x.push_back((*numbers)[0] / 100.0);
        y.push_back((*numbers)[1]);
        // FXY records leave sigma empty, meaning the file gave none.
        if (need == 3) e.push_back((*numbers)[2]);
        break;
      }
    }
  }
  if (y.size() < wanted) {
    throw input::InputError(path, 0, "the BANK line announces " + std::to_string(wanted) + " points, the file holds " +
                                         std::to_string(y.size()) + " (cut short?)");
  }
  // STD and ESD records hold no positions. Each is computed from its index instead of by repeated
  // addition, so rounding does not build up: start 1000, step 2 and i = 250 give 15.00°.
  if (x.empty()) {
    for (std::size_t i = 0; i < y.size(); ++i) x.push_back((bank.start + bank.step * static_cast<double>(i)) / 100.0);
  }
  // Plain counts carry their own e.s.d.: the search takes √counts itself.
  if (bank.type == RecordType::std && !counters) e.clear();
  return scan;
}

}  // namespace kavri::scan
