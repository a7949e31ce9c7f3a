// The radiation a scan's peaks are searched with: --wave, the file's header, the tube's table, in that order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scan/measured_scan.h"

namespace kavri::scan {

struct RadiationChoice {
  std::optional<double> wave;  // --wave, Å
  bool noAlpha2 = false;       // --no-ka2: the scan holds no Kα2 (monochromated or stripped)
};

struct ResolvedRadiation {
  double alpha1 = 0.0;   // Å: the wavelength of the peak list
  double alpha2 = 0.0;   // Å, 0 when the scan holds no Kα2
  double ratio21 = 0.5;
  double beta = 0.0;     // Å, the tube's Kβ whose weak lines a filter lets through; 0 for no tube
  std::vector<std::string> notes;  // where each came from, when it was not plain
};

// Kα1 is --wave, else the file's, else its anode's, else Cu Kα1 (noted).
// Kα2 is left out with --no-ka2 or when the file says it was stripped;
// else it is the file's (when --wave does not change the line), else the
// tube's whose Kα1 (or whose mean Kα, as --wave CuKa gives) the wavelength
// is; a wavelength of no tube (synchrotron) has none.
ResolvedRadiation resolveRadiation(const ScanRadiation& file, const RadiationChoice& choice);

}  // namespace kavri::scan
