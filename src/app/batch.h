// Many input files through `kavri index`: indexed side by side, with a progress bar and the summary files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/index_options.h"
#include "output/file_summary.h"

namespace kavri::app {

// Why the batch cannot run as given, or empty: two inputs would write the
// same output file (the same NAME in the same folder, or a NAME.html that
// is the summary page), or an output file (NAME.long ... NAME.html,
// summary.csv, summary.jsonl, summary.html) would replace one of the inputs.
std::string outputNameClash(const IndexOptions& options);

// Where summary.csv goes: --out, else the folder all inputs share, else
// the current folder.
std::filesystem::path summaryDirectory(const IndexOptions& options);

// Indexes every input, --jobs at a time, each as `kavri index FILE` would
// (its files and NAME.json), one console line per file as it ends; a file
// that is refused or fails does not stop the others. After an interrupt
// signal the running searches end as the key i ends them and no file is
// started. Writes DIR/summary.csv and DIR/summary.jsonl.
struct BatchOutcome {
  bool everyFileCompleted = false;  // its run, with or without a candidate, and the summary written
  bool everyFileIndexed = false;    // each with a convincing cell
};
BatchOutcome runBatch(const IndexOptions& options);

}  // namespace kavri::app
