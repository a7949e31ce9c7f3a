// Tiny unresolved shoulders of strong peaks: flagged by the peak search, left out of the indexing as lines of doubtful reality.
#include "scan/shoulder_peaks.h"

#include <cmath>

namespace kavri::scan {
namespace {

constexpr double largestAreaShare = 0.05;
constexpr double reachInWidths = 8.0;

}  // namespace

std::vector<int> shoulderParents(const std::vector<peaks::FoundPeak>& found) {
  std::vector<int> parents(found.size(), -1);
  for (std::size_t p = 0; p < found.size(); ++p) {
    if (found[p].flag != peaks::PeakFlag::Unresolved) continue;
    double largest = 0.0;
    for (std::size_t s = 0; s < found.size(); ++s) {
      const bool near = std::fabs(found[s].twoTheta - found[p].twoTheta) <= reachInWidths * found[s].fwhm;
      if (s == p || !near || found[s].area <= largest) continue;
      if (found[p].area < largestAreaShare * found[s].area) {
        parents[p] = static_cast<int>(s);
        largest = found[s].area;
      }
    }
  }
  return parents;
}

}  // namespace kavri::scan
