// The e.s.d.s a writer shows for a candidate's cell: none for a cell that was not refined.
#include "output/cell_uncertainty.h"

namespace kavri::output {

std::optional<CellUncertainty> cellUncertaintyOf(const verdict::LatticeFit& fit) {
  if (fit.status == verdict::LatticeFit::Status::notRefined || !fit.esdKnown) return std::nullopt;
  return CellUncertainty{fit.esd, fit.volumeEsd};
}

CellUncertainty shownUncertaintyOf(const verdict::LatticeFit& fit) {
  return cellUncertaintyOf(fit).value_or(CellUncertainty{});
}

std::optional<double> zeroUncertaintyOf(const verdict::LatticeFit& fit) {
  if (fit.status != verdict::LatticeFit::Status::refined || !fit.esdKnown) return std::nullopt;
  return fit.zeroEsd;
}

}  // namespace kavri::output
