// One input file through `kavri index`: read, searched, judged, and its result files written.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/index_options.h"
#include "app/output_files.h"
#include "input/peak_list.h"
#include "output/file_summary.h"
#include "output/index_report.h"
#include "scan/scan_analysis.h"

namespace kavri::app {

struct IndexedFile {
  OutputFiles files;
  output::IndexReport report;
};

// What the search takes from one input file: its peak list, and for a scan
// the scan and the peaks found in it.
struct IndexInput {
  input::PeakList list;
  std::shared_ptr<const scan::ScanAnalysis> scan;
};

// Reads the file in whatever format it is; a scan (by its content, or
// --scan) goes through the peak search first. Throws input::InputError.
IndexInput readInputFile(const std::string& input, const IndexOptions& options);

// The same for `kavri index -`: the list on standard input, named stdin
// (see readStandardInputLines).
IndexInput readStandardInput(const IndexOptions& options);

// Runs the search and the verdict on the list and writes NAME.long, .short,
// .json, .svg, .html (and NAME.peaks.csv for a scan, NAME.cif when
// exported), each under a temporary name until all are complete. Throws
// input::InputError when a file cannot be written; the files of an earlier
// run then stay as they were.
IndexedFile indexPeakListFile(const IndexInput& input, const IndexOptions& options);

// "Read p.txt: a plain peak list, 20 lines, 2θ in degrees, λ 1.5405981 Å (CuKa1)"
// (for a scan: its points and the peaks found) and the notes of reading, one per line.
void writeReadingSummary(std::ostream& out, const IndexInput& input);

// The row of a batch for a file that was indexed.
output::FileSummary summaryOf(const IndexedFile& indexed);

}  // namespace kavri::app
