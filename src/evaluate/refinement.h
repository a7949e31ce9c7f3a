// Least-squares refinement of a quadratic form on its single-indexed lines, with the cell and its deviations.
#pragma once

#include "core/context.h"
#include "core/quadratic_form.h"
#include "evaluate/line_indexing.h"

namespace kavri {

constexpr int maxParameters = 6;

// Normal equations of the fit; only the leading parameterCount block is used,
// the rest stays zero.
struct NormalEquations {
  float matrix[maxParameters][maxParameters] = {};
  float rightSide[maxParameters] = {};
  int equationCount = 0;  // 0 when the lines do not outnumber the parameters
};

struct FitStatistics {
  float sumOfSquares = 0.0f;  // Σ (observed − calculated sin²θ)² over single-indexed lines
  int singleIndexedCount = 0;
};

// A refined cell (angles in degrees) with its standard deviations.
struct RefinedCell {
  CellParameters cell;
  CellDeviations deviations;
  FitStatistics fit;
};

enum class RefinementOutcome {
  refined,       // the statistics were reached: the RefinedCell is new
  notRefined,    // abandoned, or no cycle to run: the form kept its last accepted coefficients
  cellRejected,  // the refined triclinic form gives no valid cell: the evaluation ends
};

// Number of form coefficients fitted for the system (any other code: 6).
int parameterCount(int system);

// The index products that multiply the form's slots, in slot order.
void observationVector(int system, int h, int k, int l, float x[maxParameters]);

NormalEquations buildNormalEquations(const CalculatedLineTable& table, int system);

FitStatistics computeFitStatistics(const CalculatedLineTable& table, int system,
                                   const QuadraticForm& form);

// D(i, j): derivative of cell parameter i of the system (a; a, c; a, b, c;
// a, b, c, beta; a, b, c, alpha, beta, gamma) with respect to 4·A_j/λ².
// The cell is as the form conversion returns it (angles in radians).
void cellJacobian(const CellParameters& cell, int system, float D[maxParameters][maxParameters]);

// Completes the converted cell (angles to degrees, fixed angles, volume) and
// propagates the fit variance through the inverse normal matrix and D.
void computeCellDeviations(int parameterCount, int singleIndexedCount, int system,
                           float sumOfSquares, float wavelength,
                           const float inverse[maxParameters][maxParameters],
                           const float D[maxParameters][maxParameters], CellParameters& cell,
                           CellDeviations& deviations);

// The refinement of one evaluation attempt: refinement passes and up to
// ctx.evaluation.cyclesLeft cycles on ctx.form (system ctx.state.crystalSystem,
// the lines in ctx.pattern), writing each new form to the long output file
// (printToOutput) and the condensed one (printToCondensed). Leaves cyclesLeft
// at 0, so the next pass is the final pass. `result` changes only on `refined`.
// On `refined` and `cellRejected`, `listing` holds that final pass (keyed by
// the calculated sin²θ) of the form as it is left, run along with the last
// refinement pass; on `notRefined` it is left as it was.
RefinementOutcome refineQuadraticForm(Context& ctx, const IndexLimits& limits,
                                      const PassThresholds& thresholds, int printToOutput,
                                      int printToCondensed, RefinedCell& result,
                                      CalculatedLineTable& listing);

}  // namespace kavri
