// The Kα1 and Kα2 lines of the usual X-ray tube anodes, to fill in what a scan's header leaves out.
#pragma once

#include <optional>
#include <string_view>

namespace kavri::scan {

struct TubeLines {
  const char* anode;
  double alpha1, alpha2, beta;  // Å; beta is Kβ1
};

// Kα1 and Kα2 from Hölzer et al., Phys. Rev. A 56, 4554 (1997), and
// Deslattes et al., Rev. Mod. Phys. 75, 35 (2003); Kα1 as the peak-list
// reader's named wavelengths give them, so that --wave CuKa1 finds Cu.
inline constexpr TubeLines tubeLines[] = {
    {"Cu", 1.5405981, 1.5444260, 1.392218}, {"Co", 1.788965, 1.792850, 1.620790},
    {"Mo", 0.7093171, 0.713607, 0.632303},  {"Fe", 1.9360413, 1.939980, 1.756604},
    {"Cr", 2.2897260, 2.293663, 2.084881},  {"Ag", 0.5594218, 0.563813, 0.497082},
};

// The ratio I(Kα2)/I(Kα1) of every anode above, near enough for the profile fit.
inline constexpr double usualRatio21 = 0.5;

// The anode of that name ("Cu", "cu", "Copper"), if it is one of the table's.
std::optional<TubeLines> tubeNamed(std::string_view anode);

// The anode whose Kα1 lies within 0.001 Å of the wavelength (1.5406, 1.54056
// and 1.5405981 are all Cu Kα1).
std::optional<TubeLines> tubeOfAlpha1(double wavelength);

// The anode whose weighted mean Kα (2 Kα1 + Kα2) / 3 lies within 0.0003 Å
// of the wavelength (CuKa, 1.5418).
std::optional<TubeLines> tubeOfMeanAlpha(double wavelength);

}  // namespace kavri::scan
