// Kα2 companions: lines a peak search left in the list at the Kα2 position of a stronger Kα1 line.
#pragma once

#include <optional>
#include <vector>

#include "input/peak_list.h"

namespace kavri::lab {

// An X-ray tube's Kα doublet.
struct TubeDoublet {
  const char* anode;
  double kAlpha1, kAlpha2;  // Å
};

// The tube whose Kα1 line the wavelength is (within 5·10⁻⁵ relative, so that
// 1.5406 and 1.54056 are Cu Kα1 and the 2:1 mean 1.5418 is not):
// Cu, Co, Fe, Cr (Hölzer et al., Phys. Rev. A 56 (1997) 4554), Mo, Ag
// (Deslattes et al., Rev. Mod. Phys. 75 (2003) 35). None for a weighted
// mean such as CuKa, or for any other wavelength.
std::optional<TubeDoublet> tubeOfKAlpha1(double wavelength);

// Degrees 2θ within which a line counts as at the Kα2 position: the final
// indexing window of the verdict's fit.
constexpr double companionTolerance = 0.035;

// The companions among the list's lines, in order of angle: a line is one
// when a line at a lower angle that is not itself a companion is stronger
// and its reflection at the tube's Kα2 wavelength, 2·asin(λ2/λ1 · sin θ),
// lies within the tolerance, and at least twice the tolerance from the
// parent (a doublet closer than that cannot be told from two lines). Needs a Kα1 wavelength of a tube, positions on
// a 2θ scale (2θ, θ, or d of a stated wavelength) and every intensity;
// otherwise there are none.
std::vector<input::KAlpha2Companion> kAlpha2CompanionsOf(const input::PeakList& list);

// Takes the companions out of the list (peaks, the data set the search
// reads), records them in kAlpha2Companions and says so in a note.
void setAsideKAlpha2Companions(input::PeakList& list);

}  // namespace kavri::lab
