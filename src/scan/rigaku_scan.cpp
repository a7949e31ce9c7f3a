// Rigaku .ras scans: text, *RAS_HEADER_START ... *RAS_INT_START ... *RAS_INT_END.
#include "scan/rigaku_scan.h"

#include <algorithm>

#include "input/input_file.h"
#include "scan/number_tokens.h"
#include "scan/scan_bytes.h"

namespace kavri::scan {

// Reads the text of a RAS file line by line into a MeasuredScan. The main loop switches between
// header and point lines at the *RAS_INT markers: outside the points, starred lines fill the
// radiation; inside, plain lines become angles and counts. Lines are trimmed of blanks and quotes
// before they are compared, so the markers match when indented too. Reading stops after the first
// block that held points.
std::string_view trimmedRigakuText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

namespace {

std::string_view trimmedText(std::string_view text) { return trimmedRigakuText(text); }

// `*KEY "value"`: the value without its quotes.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view key) {
  // A blank or tab must follow the key, so a longer key that begins with the same letters is not
  // taken for it.
  if (line.rfind(key, 0) != 0 || line.size() == key.size() || (line[key.size()] != ' ' && line[key.size()] != '\t')) {
    return std::nullopt;
  }
  return trimmedText(line.substr(key.size()));
}

void takeHeaderLine(std::string_view line, ScanRadiation& r) {
  // A value that is not a number leaves the wavelength unset instead of refusing the file.
  if (auto v = headerValue(line, "*HW_XG_WAVE_LENGTH_ALPHA1")) r.alpha1 = numberToken(*v);
  if (auto v = headerValue(line, "*HW_XG_WAVE_LENGTH_ALPHA2")) r.alpha2 = numberToken(*v);
  if (auto v = headerValue(line, "*HW_XG_TARGET_NAME")) r.anode = std::string(*v);
}

}  // namespace

void takeRigakuPoint(const std::string& path, int lineNumber, std::string_view line, MeasuredScan& scan) {
  const std::optional<std::vector<double>> v = numbersOfLine(line);
  if (!v || v->size() < 2) throw input::InputError(path, lineNumber, "expected 2θ, the count and the attenuator's factor");
  scan.twoTheta.push_back((*v)[0]);
  // A factor that is absent, zero or negative counts as 1: "20.0 1200 2.5" stores 3000, "20.0 1200
  // 0" stores 1200.
  scan.counts.push_back((*v)[1] * (v->size() >= 3 && (*v)[2] > 0.0 ? (*v)[2] : 1.0));
}

bool looksLikeRigakuRas(std::string_view text) { return text.rfind("*RAS_DATA_START", 0) == 0; }

MeasuredScan readRigakuRas(const std::string& path, std::string_view text) {
  MeasuredScan scan;
  scan.sourceFile = path;
  scan.format = "rigaku-ras";
  const std::vector<std::string_view> lines = linesOf(text);
  bool inPoints = false, ended = false;
  for (std::size_t i = 0; i < lines.size() && !ended; ++i) {
    const std::string_view line = trimmedText(lines[i]);
    const int lineNumber = static_cast<int>(i) + 1;
    if (line.empty()) continue;
    if (line == "*RAS_INT_START") {
      inPoints = true;
    } else if (line == "*RAS_INT_END") {
      // An empty block does not end the reading, so a later block can still supply the points.
      ended = scan.twoTheta.size() > 0;  // the first scan of the file only
      inPoints = false;
    } else if (line[0] == '*') {
      // Starred lines among the points are skipped, neither header nor data.
      if (!inPoints) takeHeaderLine(line, scan.radiation);
    } else if (inPoints) {
      takeRigakuPoint(path, lineNumber, line, scan);
    }
  }
  if (scan.twoTheta.empty()) throw input::InputError(path, 0, "no points between *RAS_INT_START and *RAS_INT_END");
  // resolveRadiation puts this text into its notes on where the wavelength came from.
  if (scan.radiation.alpha1 || !scan.radiation.anode.empty()) scan.radiation.source = "the RAS header";
  return scan;
}

}  // namespace kavri::scan
