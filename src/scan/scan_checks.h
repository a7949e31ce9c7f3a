// The checks every scan passes after reading: sizes, a rising 2θ axis, finite and non-negative counts.
#pragma once

#include "scan/measured_scan.h"

namespace kavri::scan {

// Fewer points than this is no scan.
inline constexpr std::size_t minimumScanPoints = 20;

// Refuses (input::InputError naming the file and the point) a scan whose
// columns differ in length, that has too few points, a value that is not a
// finite number, negative counts, a sigma that is not positive, or a 2θ axis
// outside (0°, 180°) that does not rise point by point. A scan written from
// the high angle down is turned round, with a note.
void checkScan(MeasuredScan& scan);

}  // namespace kavri::scan
