// The settings `kavri index` gives the search where the data set does not set them.
#pragma once

#include <vector>

#include "input/card_statements.h"

namespace kavri::passes {

// The tolerances D1, D2 and SSQTL are in sin²θ, which scales with λ²: the
// card defaults (0.0002, 0.0004, 0.05) suit Cu Kα1 and are about 3.7 times
// looser at 0.8 Å. They are scaled by (λ / 1.5406)². THS=5 reaches the
// (012), (104), (006) lines of rhombohedral cells; MK3=MK4=3, MS3=4, MS4=5
// reach the base lines of pseudo-hexagonal monoclinic C cells.
std::vector<input::CardStatement> indexDefaultCards(double wavelength);

}  // namespace kavri::passes
