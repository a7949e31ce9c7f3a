// The ranked table of candidates and the best cell, as `kavri index` prints them on the console.
#pragma once

#include <iosfwd>

#include "output/index_report.h"

namespace kavri::output {

void writeCandidateTable(std::ostream& out, const IndexReport& report);
void writeBestCell(std::ostream& out, const IndexReport& report);

}  // namespace kavri::output
