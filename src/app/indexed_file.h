// One input file through `kavri index`: read, searched, judged, and its result files written.
#pragma once

#include <iosfwd>
#include <string>

#include "app/index_options.h"
#include "app/output_files.h"
#include "input/peak_list.h"
#include "output/file_summary.h"
#include "output/index_report.h"

namespace kavri::app {

struct IndexedFile {
  OutputFiles files;
  output::IndexReport report;
};

// Reads the file in whatever format it is. Throws input::InputError.
input::PeakList readInputFile(const std::string& input, const IndexOptions& options);

// The same for `kavri index -`: the list on standard input, named stdin
// (see readStandardInputLines).
input::PeakList readStandardInput(const IndexOptions& options);

// Runs the search and the verdict on the list and writes NAME.long, .short,
// .json, .svg and .html, each under a temporary name until all are
// complete. Throws input::InputError when a file cannot be written; the
// files of an earlier run then stay as they were.
IndexedFile indexPeakListFile(const input::PeakList& list, const IndexOptions& options);

// "Read p.txt: a plain peak list, 20 lines, 2θ in degrees, λ 1.5405981 Å (CuKa1)"
// and the notes of reading, one per line.
void writeReadingSummary(std::ostream& out, const input::PeakList& list);

// The row of a batch for a file that was indexed.
output::FileSummary summaryOf(const IndexedFile& indexed);

}  // namespace kavri::app
