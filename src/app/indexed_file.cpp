// One input file through `kavri index`: read, searched, judged, and its result files written.
#include "app/indexed_file.h"

#include <ostream>

#include "app/index_run.h"
#include "input/peak_list_file.h"
#include "input/position_units.h"
#include "input/wavelengths.h"
#include "lab/kalpha2_companions.h"

namespace kavri::app {
namespace {

const char* formatDescription(const std::string& format) {
  if (format == "cards") return "a data set in the card format";
  if (format == "csv") return "a CSV table";
  if (format == "gsas2-peak-list") return "a GSAS-II peak list";
  if (format == "gsas2-pkslst") return "a GSAS-II peaks file";
  return "a plain peak list";
}

}  // namespace

input::PeakList readInputFile(const std::string& input, const IndexOptions& options) {
  input::PeakList list = input::readPeakList(input, options.reading);
  // The batch mode's search reads the lines as they are.
  if (!options.keepKAlpha2 && !options.asBatch) lab::setAsideKAlpha2Companions(list);
  return list;
}

IndexedFile indexPeakListFile(const input::PeakList& list, const IndexOptions& options) {
  IndexedFile indexed;
  indexed.files = outputFilesFor(list.sourceFile, options);
  prepareOutput(list.sourceFile, indexed.files);
  indexed.report = indexPeakList(list, options, indexed.files);
  writeResultFiles(indexed.report, indexed.files);
  return indexed;
}

void writeReadingSummary(std::ostream& out, const input::PeakList& list) {
  const std::size_t count = list.peaks.size();
  out << "Read " << list.sourceFile << ": " << formatDescription(list.format) << ", " << count
      << (count == 1 ? " line, " : " lines, ") << input::givenUnitDescription(input::givenUnitOf(list.unit))
      << ", wavelength " << input::wavelengthLabel(list.wavelength) << "\n";
  for (const std::string& note : list.notes) out << "  note: " << note << "\n";
}

output::FileSummary summaryOf(const IndexedFile& indexed) {
  const output::IndexReport& report = indexed.report;
  output::FileSummary row;
  row.input = report.inputFile;
  row.candidates = static_cast<int>(report.verdict.candidates.size());
  if (const verdict::Candidate* best = report.verdict.best()) row.best = *best;
  row.status = row.candidates > 0 ? "indexed" : "no candidate";
  if (report.searchEnd != "completed") {
    row.status = report.searchEnd == "interrupted" ? "interrupted" : row.status;
    row.message = "the search ended early (" + report.searchEnd + "): see " + report.longOutput;
  }
  row.json = report.json;
  row.html = report.html;
  return row;
}

}  // namespace kavri::app
