// The e.s.d.s a writer shows for a candidate's cell: none for a cell that was not refined.
#pragma once

#include <optional>

#include "verdict/lattice_fit.h"

namespace kavri::output {

struct CellUncertainty {
  verdict::UnitCell cell{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double volume = 0.0;
};

// The e.s.d.s of the cell and its volume when the least squares refined it
// (with or without the zero) with lines to spare; none for a cell kept as
// the search gave it, whose e.s.d. fields hold nothing measured.
std::optional<CellUncertainty> cellUncertaintyOf(const verdict::LatticeFit& fit);

// For "value(e.s.d.)" texts: the e.s.d.s, or zeros (no e.s.d. written) when there are none.
CellUncertainty shownUncertaintyOf(const verdict::LatticeFit& fit);

// The e.s.d. of the zero point, when it was refined.
std::optional<double> zeroUncertaintyOf(const verdict::LatticeFit& fit);

}  // namespace kavri::output
