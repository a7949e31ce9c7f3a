// One input through `kavri index`: the search on its peak list, then the verdict, as a finished report.
#pragma once

#include "app/index_options.h"
#include "app/output_files.h"
#include "input/peak_list.h"
#include "output/index_report.h"

namespace kavri::app {

// Runs the search (writing the long and condensed files) and builds the
// verdict. Throws input::InputError when the search's files cannot be written.
output::IndexReport indexPeakList(const input::PeakList& list, const IndexOptions& options,
                                  const OutputFiles& files);

}  // namespace kavri::app
