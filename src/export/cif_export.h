// A chosen cell as CIF, for the Rietveld and structure-solution programs that come after indexing.
#pragma once

#include <string>

namespace kavri::exporting {

// The CIF of candidate `rank` (from 1) of a result as NAME.json holds it:
// the cell with its e.s.d.s, the lattice and crystal system, the wavelength
// and zero, the figures of merit, and the indexed lines (a _pd_peak loop of
// the observed lines and a _refln loop of the reflections that index them).
// Throws std::invalid_argument when the result has no such candidate.
std::string cifOfCandidate(const std::string& resultJson, int rank);

}  // namespace kavri::exporting
