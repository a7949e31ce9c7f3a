// A measured scan as lines of text, as the reader program kavri-read-scan hands it to the kavri program.
#pragma once

#include <string>

#include "scan/measured_scan.h"

namespace kavri::scan {

// "kavri-scan 1", then a line a field ("format bruker_raw", "alpha1
// 1.5405929", "note ..."), "points N" and N lines of 2θ, count and e.s.d.
// ('-' when none), every number with all its digits; "end" last.
std::string wireTextOf(const MeasuredScan& scan);

// The scan back from that text; throws input::InputError naming `path`
// when the text is not whole (a reader that died on the way).
MeasuredScan scanOfWireText(const std::string& path, const std::string& text);

}  // namespace kavri::scan
