// The section of a result's page that lists the space groups of a candidate by extinction class.
#pragma once

#include "output/index_report.h"
#include "plot/markup_writer.h"

namespace kavri::plot {

// Every class of the candidate the report shows, ranked, with its groups, its
// figures, the lines that violate it and any change of axes; nothing when the
// classes were not judged.
void writeExtinctionSection(MarkupWriter& w, const output::IndexReport& report);

}  // namespace kavri::plot
