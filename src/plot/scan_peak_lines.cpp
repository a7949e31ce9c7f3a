// Which observed line each peak found in a scan became: the link between the scan's peaks and the indexed lines.
#include "plot/scan_peak_lines.h"

#include <cmath>

namespace kavri::plot {

std::vector<int> linesOfPeaks(const output::IndexReport& report) {
  std::vector<int> lines;
  if (!report.scan) return lines;
  const auto& observed = report.data.lines;
  for (const peaks::FoundPeak& peak : report.scan->search.peaks) {
    int nearest = -1;
    double distance = 0.02;
    for (std::size_t i = 0; i < observed.size(); ++i) {
      const double d = std::fabs(observed[i].twoTheta - peak.twoTheta);
      if (d < distance) {
        distance = d;
        nearest = static_cast<int>(i);
      }
    }
    lines.push_back(nearest);
  }
  return lines;
}

}  // namespace kavri::plot
