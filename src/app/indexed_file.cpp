// One input file through `kavri index`: read, searched, judged, and its result files written.
#include "app/indexed_file.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/index_run.h"
#include "app/standard_input.h"
#include "input/peak_list_file.h"
#include "input/position_units.h"
#include "input/shown_text.h"
#include "input/wavelengths.h"
#include "lab/kalpha2_companions.h"
#include "output/extinction_table.h"
#include "scan/scan_bytes.h"
#include "scan/scan_file.h"
#include "scan/scan_peak_list.h"

namespace kavri::app {
namespace {

// Matches the reader's format string exactly. A string without its own line here falls through to
// "a plain peak list", so a new format needs an entry to be announced by its own name.
const char* formatDescription(const std::string& format) {
  if (format == "cards") return "a data set in the card format";
  if (format == "csv") return "a CSV table";
  if (format == "gsas2-peak-list") return "a GSAS-II peak list";
  if (format == "gsas2-pkslst") return "a GSAS-II peaks file";
  if (format == "tab-table") return "a tab-separated peak table";
  return "a plain peak list";
}

// Fixed at three decimals, so 5 becomes "5.000" and 60.12345 becomes "60.123".
std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The two peak counts come from different places: "found" is what the peak search returned,
// "indexed" is what the peak list holds after the reading options were applied, so they can
// differ. The scan must have at least one point, since its first and last angles are read
// unconditionally.
void writeScanSummary(std::ostream& out, const input::PeakList& list, const scan::ScanAnalysis& analysis) {
  const scan::MeasuredScan& s = analysis.scan;
  const std::size_t found = analysis.search.peaks.size();
  out << "Read " << input::shownText(list.sourceFile) << ": " << scan::scanFormatDescription(s.format) << ", "
      << s.twoTheta.size() << " points from " << degrees(s.twoTheta.front()) << " to " << degrees(s.twoTheta.back())
      << "° 2θ; " << found << (found == 1 ? " peak" : " peaks") << " found, " << list.peaks.size()
      << " indexed at wavelength " << input::wavelengthLabel(list.wavelength) << "\n";
}

// Fills in reason only when --scan is given or the content was examined; the other two ways out
// leave it as the caller passed it. readInputFile quotes it only after a true result.
bool isScanInput(const std::string& input, const IndexOptions& options, std::string& reason) {
  if (options.kind == InputKind::peakList) return false;
  if (options.kind == InputKind::scan) {
    reason = "--scan";
    return true;
  }
  // A pipe's data can be read once only: it is taken as a peak list (--scan
  // says otherwise) and read by the peak-list readers, which wait for it.
  std::error_code ignored;
  // The error_code overload reports a missing or unreadable path as false instead of throwing, so
  // such a path also goes on to the peak-list reader.
  if (!std::filesystem::is_regular_file(input, ignored)) return false;
  const scan::ScanOrPeakList kind = scan::tellScanFromPeakList(input, scan::readScanFile(input));
  reason = kind.reason;
  return kind.isScan;
}

// A run is reported as indexed only when its verdict trusts the best cell.
std::string statusOf(const verdict::Verdict& verdict) {
  // Tested first because it outranks the confidence word: with too few lines even a probable cell
  // is not reported as indexed.
  if (verdict.confidence.tooFewLines) return "too few lines";
  switch (verdict.confidence.word) {
    case verdict::ConfidenceWord::certain:
    case verdict::ConfidenceWord::probable:
    case verdict::ConfidenceWord::ambiguous:
      return "indexed";
    case verdict::ConfidenceWord::doubtful:
      return "no convincing cell";
    default:
      return verdict.candidates.empty() ? "no candidate" : "no convincing cell";
  }
}

// The batch mode's search reads the lines as they are.
input::PeakList asSearched(input::PeakList list, const IndexOptions& options) {
  // Works on its own copy of the list, so callers pass a temporary or move theirs in.
  if (!options.keepKAlpha2 && !options.asBatch) lab::setAsideKAlpha2Companions(list);
  return list;
}

}  // namespace

IndexInput readInputFile(const std::string& input, const IndexOptions& options) {
  IndexInput read;
  std::string reason;
  if (!isScanInput(input, options, reason)) {
    // (A scan's peaks are Kα1 positions already: its profile fit ties each
    // Kα2 to its line.)
    read.list = asSearched(input::readPeakList(input, options.reading), options);
    // read.scan stays null here, and that null pointer is how the later steps recognise a peak
    // list.
    return read;
  }
  scan::ScanAnalysis analysis =
      scan::analyseScan(scan::readScan(input), {options.reading.wavelength, options.noAlpha2});
  // The list must be built before the analysis is moved into the shared pointer below.
  read.list = scan::peakListOfScan(analysis, options.reading);
  read.list.notes.insert(read.list.notes.begin(), "taken as a scan: " + reason);
  read.scan = std::make_shared<const scan::ScanAnalysis>(std::move(analysis));
  return read;
}

IndexInput readStandardInput(const IndexOptions& options) {
  IndexInput read;
  read.list = input::readPeakListFrom(standardInputName, readStandardInputLines(), options.reading);
  if (!options.resultName) {
    read.list.notes.push_back(std::string("read from standard input: the results are named ") + standardInputName +
                              " (--name gives them another name)");
  }
  read.list = asSearched(std::move(read.list), options);
  return read;
}

// The order matters: the result names are settled first, then the output is prepared and staged,
// then the search runs, and the result files are written last from the finished report.
IndexedFile indexPeakListFile(const IndexInput& input, const IndexOptions& options) {
  const input::PeakList& list = input.list;
  IndexedFile indexed;
  indexed.files = outputFilesFor(list.sourceFile, options);
  // Cleared before the output is prepared and staged, so both steps see an empty path when there
  // is no scan.
  if (!input.scan) indexed.files.peakList.clear();
  prepareOutput(list.sourceFile, indexed.files);
  StagedOutput staged = stageOutput(indexed.files);
  // The search writes to the temporary names, while the report is given indexed.files and so
  // quotes the final ones.
  const passes::SearchPassFiles searchFiles{staged.longOutput.temporary().string(),
                                            staged.condensed.temporary().string()};
  indexed.report = indexPeakList(list, options, indexed.files, searchFiles);
  // The scan and its peak-list name are added after the search because indexPeakList does not set
  // them, and before writeResultFiles, which is handed this report.
  indexed.report.scan = input.scan;
  if (input.scan) indexed.report.peakList = indexed.files.peakList.string();
  writeResultFiles(indexed.report, staged);
  return indexed;
}

void writeReadingSummary(std::ostream& out, const IndexInput& input) {
  const input::PeakList& list = input.list;
  if (input.scan) {
    writeScanSummary(out, list, *input.scan);
    for (const std::string& note : list.notes) out << "  note: " << note << "\n";
    return;
  }
  const std::size_t count = list.peaks.size();
  out << "Read " << input::shownText(list.sourceFile) << ": " << formatDescription(list.format) << ", " << count
      << (count == 1 ? " line, " : " lines, ") << input::givenUnitDescription(input::givenUnitOf(list.unit))
      << ", wavelength " << input::wavelengthLabel(list.wavelength) << "\n";
  for (const std::string& note : list.notes) out << "  note: " << note << "\n";
}

output::FileSummary summaryOf(const IndexedFile& indexed) {
  const output::IndexReport& report = indexed.report;
  output::FileSummary row;
  row.input = report.inputFile;
  row.candidates = static_cast<int>(report.verdict.candidates.size());
  // Too few lines give no best cell, whatever fits them.
  const verdict::Candidate* best = report.verdict.best();
  if (best != nullptr && !report.verdict.confidence.tooFewLines) row.best = *best;
  row.verdict = report.verdict.confidence;
  // Takes the first entry whatever candidate --space-groups selected for display; the list is
  // empty when the space-group ranking is switched off.
  if (!report.extinctions.empty()) row.extinction = output::bestExtinctionText(report.extinctions.front());
  row.status = statusOf(report.verdict);
  // An interrupted search replaces the status, but one that ended in an error keeps the status
  // from the verdict and adds only the message. A probable cell after an error thus reads
  // "indexed" with "the search ended early (error)" beside it.
  if (report.searchEnd != "completed") {
    row.status = report.searchEnd == "interrupted" ? "interrupted" : row.status;
    row.message = "the search ended early (" + report.searchEnd + "): see " + report.longOutput;
  }
  row.json = report.json;
  row.html = report.html;
  return row;
}

}  // namespace kavri::app
