// One input through `kavri index`: the search on its peak list, then the verdict, as a finished report.
#pragma once

#include "app/index_options.h"
#include "app/output_files.h"
#include "input/peak_list.h"
#include "output/index_report.h"
#include "passes/search_pass.h"

namespace kavri::app {

// Runs the search, which writes the long and condensed output into
// searchFiles (the files' temporaries), and builds the verdict; the report
// names the files as they are to be. Throws input::InputError naming the
// file and the reason when the search cannot write one of its files.
output::IndexReport indexPeakList(const input::PeakList& list, const IndexOptions& options,
                                  const OutputFiles& files, const passes::SearchPassFiles& searchFiles);

}  // namespace kavri::app
