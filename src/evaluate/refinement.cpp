// Placeholder until the refinement lands.
#include "evaluate/refinement.h"
namespace kavri {
int parameterCount(int) { return 6; }
void observationVector(int, int, int, int, float[maxParameters]) {}
NormalEquations buildNormalEquations(const CalculatedLineTable&, int) { return {}; }
FitStatistics computeFitStatistics(const CalculatedLineTable&, int, const QuadraticForm&) { return {}; }
void cellJacobian(const CellParameters&, int, float[maxParameters][maxParameters]) {}
void computeCellDeviations(int, int, int, float, float, const float[maxParameters][maxParameters],
                           const float[maxParameters][maxParameters], CellParameters&, CellDeviations&) {}
RefinementOutcome refineQuadraticForm(Context& ctx, const IndexLimits&, const PassThresholds&, int, int,
                                      RefinedCell&) {
  ctx.evaluation.cyclesLeft = 0;
  return RefinementOutcome::notRefined;
}
}  // namespace kavri
