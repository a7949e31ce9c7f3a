// Reading a scan from a file of any format kavri knows, told apart by its content.
#include "scan/scan_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/input_file.h"
#include "input/text_encoding.h"
#include "scan/column_scan.h"
#include "scan/gsas_raw_scan.h"
#include "scan/rigaku_scan.h"
#include "scan/scan_bytes.h"
#include "scan/scan_checks.h"
#include "scan/shared_library_formats.h"

namespace kavri::scan {
namespace {

// Fewer points than this, or steps less regular, make a peak list; a peak
// list of the search's 100 lines is never this regular.
constexpr std::size_t fewestScanPoints = 100;
// Identifies what a file holds from its bytes and either reads it as a checked scan or judges
// whether it is a scan at all. readAnyScan tries the formats in turn, with text columns as the
// last resort, and readScanFrom names the source and runs checkScan on the result.
// tellScanFromPeakList follows a similar order but returns an answer with a reason; for plain
// columns it measures how regular the steps are. These two limits belong to that test.
constexpr double regularShare = 0.9;       // of the steps within...
// For a median step of 0.02°, steps from about 0.0196° to 0.0204° count as regular.
constexpr double stepTolerance = 0.02;     // ...2 % of the median step

bool looksLikeXml(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

// The order matters: the shared-library formats get the raw bytes before conversion to UTF-8, the
// marked text formats come next, and the column reader takes what is left.
MeasuredScan readAnyScan(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) throw input::InputError(path, 0, "the file is empty");
  if (std::optional<MeasuredScan> scan = readSharedLibraryFormat(path, bytes)) return std::move(*scan);
  const std::string text = input::utf8TextOf(bytes);
  if (looksLikeRigakuRas(text)) return readRigakuRas(path, text);
  if (looksLikeGsasRaw(text)) return readGsasRawScan(path, text);
  // Tested after readSharedLibraryFormat, which has by then had its chance at XRDML, itself XML.
  if (looksLikeXml(text)) {
    throw input::InputError(path, 0, "an XML file that is no scan kavri reads (XRDML files start with <xrdMeasurements>)");
  }
  if (!looksLikeText(text)) throw input::InputError(path, 0, "a binary file of no scan format kavri reads");
  return readColumnScan(path, text);
}

// Takes a copy because nth_element reorders it. The input must not be empty; for an even number of
// values the upper of the two middle ones is returned, so 1, 2, 3, 4 gives 3.
double medianOf(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Four significant digits hide rounding noise from subtracting angles: 0.0200001 prints as 0.02.
std::string stepText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

// A tag not listed here falls through to the plain columns wording, so a new format needs its own
// line.
std::string scanFormatDescription(const std::string& format) {
  if (format == "bruker_raw") return "a Bruker RAW scan";
  if (format == "uxd") return "a Bruker UXD scan";
  if (format == "xrdml") return "a PANalytical XRDML scan";
  if (format == "philips_rd") return "a Philips RD scan";
  if (format == "philips_udf") return "a Philips UDF scan";
  if (format == "rigaku_dat") return "a Rigaku DAT scan";
  if (format == "cpi") return "a Sietronics CPI scan";
  if (format == "dbws") return "a DBWS scan";
  if (format == "pdcif") return "a powder CIF scan";
  if (format == "riet7") return "a RIET7 scan";
  if (format == "bruker-brml") return "a Bruker BRML scan";
  if (format == "rigaku-ras") return "a Rigaku RAS scan";
  if (format == "rigaku-rasx") return "a Rigaku RASX scan";
  if (format == "gsas-raw") return "a GSAS raw scan";
  if (format == "pairs-along-lines") return "a scan of 2θ-count pairs along the lines";
  if (format == "xye-columns") return "a scan of 2θ, counts and e.s.d. columns";
  return "a scan of 2θ and counts columns";
}

MeasuredScan readScanFrom(const std::string& path, const std::string& bytes) {
  MeasuredScan scan = readAnyScan(path, bytes);
  // Set before checkScan, whose errors name the file from this field.
  scan.sourceFile = path;
  checkScan(scan);
  return scan;
}

MeasuredScan readScan(const std::string& path) { return readScanFrom(path, readScanFile(path)); }

ScanOrPeakList tellScanFromPeakList(const std::string& path, const std::string& bytes) {
  ScanOrPeakList answer;
  if (const std::optional<std::string> format = sharedLibraryFormatOf(path, bytes)) {
    // Any format recognised here settles the answer without reading the points.
    return {true, *format == "zip" ? std::string("a zip archive") : scanFormatDescription(*format)};
  }
  const std::string text = input::utf8TextOf(bytes);
  if (looksLikeRigakuRas(text)) return {true, "a Rigaku RAS file"};
  if (looksLikeGsasRaw(text)) return {true, "a GSAS raw file (a BANK line)"};
  if (!looksLikeText(text)) return {true, "a binary file"};
  MeasuredScan columns;
  try {
    columns = readColumnScan(path, text);
  } catch (const input::InputError&) {
    return answer;  // not columns of numbers: the peak-list readers will say what it is
  }
  const std::vector<double>& x = columns.twoTheta;
  // Also guarantees at least 99 steps, so medianOf never gets an empty vector.
  if (x.size() < fewestScanPoints) return answer;
  std::vector<double> steps;
  for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(x[i] - x[i - 1]);
  const double step = medianOf(steps);
  // A median step that is zero, negative or NaN cannot serve as the base of the relative
  // tolerance.
  if (!(step > 0.0)) return answer;
  const auto regular = static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(), [&](double s) {
    return std::fabs(s - step) <= stepTolerance * step;
  }));
  // With 100 points there are 99 steps and the limit is 89.1, so at least 90 must be regular. The
  // remaining tenth leaves room for a few gaps or rounded angles.
  if (static_cast<double>(regular) < regularShare * static_cast<double>(steps.size())) return answer;
  answer.isScan = true;
  answer.reason = std::to_string(x.size()) + " points from " + stepText(x.front()) + "° to " + stepText(x.back()) +
                  "° on a regular step of " + stepText(step) + "°";
  return answer;
}

}  // namespace kavri::scan
