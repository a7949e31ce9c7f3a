// The checks every scan passes after reading: sizes, a rising 2θ axis, finite and non-negative counts.
#include "scan/scan_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/input_file.h"

namespace kavri::scan {
namespace {

// Validates a MeasuredScan in place and may reverse it. checkScan compares the column lengths
// first, because the later steps index the columns together, then turns a falling scan round, then
// tests point by point. The first fault throws through refuse, so a scan that returns has passed
// each test. Point numbers in the messages start at 1 and follow the rising order after a
// reversal.
std::string pointText(std::size_t index, double twoTheta) {
  char text[64];
  std::snprintf(text, sizeof text, "point %zu (2θ %.4f)", index + 1, twoTheta);
  return text;
}

[[noreturn]] void refuse(const MeasuredScan& scan, const std::string& reason) {
  throw input::InputError(scan.sourceFile, 0, reason);
}

// Equal neighbours or a NaN make this false, so such a scan is not turned round and the loop in
// checkScan refuses it.
bool strictlyFalling(const std::vector<double>& x) {
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (!(x[i] < x[i - 1])) return false;
  }
  return true;
}

}  // namespace

void checkScan(MeasuredScan& scan) {
  const std::size_t n = scan.twoTheta.size();
  if (scan.counts.size() != n || (!scan.sigma.empty() && scan.sigma.size() != n)) {
    refuse(scan, "the scan's columns differ in length (" + std::to_string(n) + " angles, " +
                     std::to_string(scan.counts.size()) + " counts)");
  }
  if (n < minimumScanPoints) {
    refuse(scan, "a scan of " + std::to_string(n) + " points; at least " + std::to_string(minimumScanPoints) +
                     " are needed");
  }
  if (n > 1 && strictlyFalling(scan.twoTheta)) {
    // The columns must be reversed together to keep each count and e.s.d. with its angle; an empty
    // sigma is unaffected.
    std::reverse(scan.twoTheta.begin(), scan.twoTheta.end());
    std::reverse(scan.counts.begin(), scan.counts.end());
    std::reverse(scan.sigma.begin(), scan.sigma.end());
    scan.notes.push_back("the scan runs from high to low 2θ; taken in rising order");
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double x = scan.twoTheta[i];
    const double y = scan.counts[i];
    if (!std::isfinite(x)) refuse(scan, "point " + std::to_string(i + 1) + ": the 2θ value is not a finite number");
    if (!std::isfinite(y)) refuse(scan, pointText(i, x) + ": the count is not a finite number");
    if (x <= 0.0 || x >= 180.0) refuse(scan, pointText(i, x) + ": 2θ outside 0 to 180 degrees");
    // Repeated angles are refused as well: 10.02 after 10.02 does not rise.
    if (i > 0 && !(x > scan.twoTheta[i - 1])) {
      refuse(scan, pointText(i, x) + ": the 2θ axis is not increasing (the point before is at " +
                       std::to_string(scan.twoTheta[i - 1]) + ")");
    }
    // Negative values pass when the counts are not Poissonian.
    if (y < 0.0 && scan.countsArePoissonian) refuse(scan, pointText(i, x) + ": negative counts (" + std::to_string(y) + ")");
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!scan.sigma.empty() && !(scan.sigma[i] > 0.0 && std::isfinite(scan.sigma[i]))) {
      refuse(scan, pointText(i, x) + ": the e.s.d. of the count is not a positive number");
    }
  }
}

}  // namespace kavri::scan
