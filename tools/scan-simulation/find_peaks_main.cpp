// kavri-find-peaks: the peaks the search finds in a text scan, and how far each true line is from them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "peaks/peak_search.h"
#include "scan-simulation/scan_text.h"

namespace {

// Runs the peak search on one text scan and prints the peaks as a table. Options adjust the scan
// and the radiation before the search sees them. With a truth file, each true line is then matched
// to the closest found peak, and the distance is given in degrees and in units of that peak's esd.
// The matching is done per true line, so two true lines can share one peak.
const char* flagName(kavri::peaks::PeakFlag flag) {
  switch (flag) {
    case kavri::peaks::PeakFlag::Weak:
      return "weak";
    case kavri::peaks::PeakFlag::Unresolved:
      return "unresolved";
    case kavri::peaks::PeakFlag::PoorFit:
      return "poor fit";
    default:
      return "";
  }
}

}  // namespace

// Returns 2 for a call without a scan, 1 when reading, option parsing or the search throws, and 0
// otherwise.
int main(int argc, char** argv) {
  using namespace kavri;
  if (argc < 2) {
    std::fputs("usage: kavri-find-peaks SCAN [--wave L1 L2] [--no-ka2] [--truth TRUTH.csv] [--not-counts]\n", stderr);
    return 2;
  }
  try {
    peaks::Scan scan = simulation::readTextScan(argv[1]);
    peaks::Radiation radiation{1.5405981, 1.5444260, 0.5};
    std::string truthPath;
    // Options apply in order, so a --wave after --no-ka2 sets lambda2 again. An option with too
    // few values behind it fails its own test and ends in the "unknown option" error.
    for (int k = 2; k < argc; ++k) {
      const std::string option = argv[k];
      if (option == "--no-ka2")
        radiation.lambda2 = 0;
      else if (option == "--not-counts")
        scan.countsArePoissonian = false;
      else if (option == "--wave" && k + 2 < argc) {
        radiation.lambda1 = std::atof(argv[++k]);
        radiation.lambda2 = std::atof(argv[++k]);
      } else if (option == "--truth" && k + 1 < argc)
        truthPath = argv[++k];
      else
        throw std::runtime_error("unknown option " + option);
    }
    // The clock covers the search alone, not the reading of the file.
    const auto start = std::chrono::steady_clock::now();
    const auto result = peaks::findPeaks(scan, radiation);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu points, %zu peaks, %.1f ms\n", scan.counts.size(), result.peaks.size(), seconds * 1e3);
    for (const auto& note : result.notes) std::printf("  note: %s\n", note.c_str());
    std::printf("%10s %8s %10s %10s %8s  %s\n", "2theta", "esd", "height", "area", "fwhm", "flag");
    for (const auto& p : result.peaks)
      std::printf("%10.4f %8.4f %10.1f %10.2f %8.4f  %s\n", p.twoTheta, p.twoThetaEsd, p.height, p.area, p.fwhm,
                  flagName(p.flag));
    if (!truthPath.empty()) {
      std::printf("truth:\n");
      for (const auto& line : simulation::readTruth(truthPath)) {
        // Stays null when the search found nothing; the distances are then printed as NaN.
        const peaks::FoundPeak* nearest = nullptr;
        for (const auto& p : result.peaks)
          if (!nearest || std::fabs(p.twoTheta - line.twoTheta) < std::fabs(nearest->twoTheta - line.twoTheta))
            nearest = &p;
        // Positive when the found peak lies at the higher angle: 30.004 against a true 30.000 with
        // an esd of 0.002 prints +0.0040 and 2.0 esd.
        const double miss = nearest ? nearest->twoTheta - line.twoTheta : NAN;
        std::printf("%10.4f %9.1f %-8s  nearest %+8.4f (%5.1f esd) %s\n", line.twoTheta, line.height,
                    line.kind == simulation::LineKind::Weak      ? "weak"
                    : line.kind == simulation::LineKind::Overlap ? "overlap"
                                                                 : "",
                    miss, nearest ? std::fabs(miss) / std::max(nearest->twoThetaEsd, 1e-9) : NAN,
                    nearest ? flagName(nearest->flag) : "");
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kavri-find-peaks: %s\n", error.what());
    return 1;
  }
  return 0;
}
