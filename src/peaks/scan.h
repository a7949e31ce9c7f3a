// A measured (or simulated) powder scan and the tube's radiation, as the peak search takes them.
#pragma once

#include <vector>

namespace kavri::peaks {

// One scan: 2θ in degrees, strictly increasing; counts per point (or any intensity);
// sigma the standard uncertainty of each count. When sigma is empty the counts are
// taken as Poisson counts, sigma = sqrt(max(counts, 1)). When the counts are not
// Poissonian (scaled, normalised, averaged data) and no sigma is given, the search
// estimates the noise from the scatter of the data about a smooth curve instead.
struct Scan {
  std::vector<double> twoTheta, counts, sigma;
  bool countsArePoissonian = true;
};

// Wavelengths in ångström. lambda1 is Kα1 (or the only wavelength); lambda2 = 0 means
// no Kα2 in the data (monochromated beam or Kα2 stripped). ratio21 = I(Kα2)/I(Kα1).
// lambda1 = 0 is allowed when lambda2 = 0: the search then fits single lines.
struct Radiation {
  double lambda1 = 0, lambda2 = 0, ratio21 = 0.5;
};

}  // namespace kavri::peaks
