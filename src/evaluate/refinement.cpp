// Least-squares refinement of a quadratic form on its single-indexed lines, with the cell and its deviations.
#include "evaluate/refinement.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/crystal_system.h"
#include "evaluate/linear_solver.h"
#include "evaluate/observed_line_matcher.h"
#include "evaluate/quadratic_form_cell.h"

namespace kavri {
namespace {

constexpr float degreesPerRadian = 57.2958f;
constexpr float pi = 3.1415927f;
// A cycle that moves A11 or A22 further than this has jumped to another
// indexing rather than improved the present one.
constexpr float maxShift = 0.001f;

// The conversion returns an obtuse triclinic angle as angle − π; derivatives
// need the angle itself.
float trueAngle(float angle) { return angle < 0.0f ? angle + pi : angle; }

// Derivatives of the triclinic cell with respect to p = 4·A/λ². The direct
// metric G is the inverse of the reciprocal one, so a change E of the
// reciprocal metric changes G by −G·E·G; edges and angles follow from G.
void triclinicJacobian(const CellParameters& cell, float D[maxParameters][maxParameters]) {
  // The edges and the sines of the angles are divisors below, so the cell must have nonzero edges
  // and no angle of 0 or π.
  const float edge[3] = {cell.a, cell.b, cell.c};
  // An angle stored as −1.4 becomes 1.7416. Without this step its sine would be negative and the
  // derivatives of that angle would change sign.
  const float alpha = trueAngle(cell.alpha);
  const float beta = trueAngle(cell.beta);
  const float gamma = trueAngle(cell.gamma);
  float G[3][3];
  G[0][0] = cell.a * cell.a;
  G[1][1] = cell.b * cell.b;
  G[2][2] = cell.c * cell.c;
  // The metric is symmetric, so each product of two edges and the cosine between them is stored in
  // both places.
  G[0][1] = G[1][0] = cell.a * cell.b * std::cos(gamma);
  G[0][2] = G[2][0] = cell.a * cell.c * std::cos(beta);
  G[1][2] = G[2][1] = cell.b * cell.c * std::cos(alpha);

  // The index pair whose product each parameter multiplies (slot order).
  const int pairFirst[maxParameters] = {0, 1, 2, 0, 0, 1};
  // Slots 0 to 2 are the squares; slots 3, 4 and 5 pair (0, 2), (0, 1) and (1, 2), matching h·l,
  // h·k and k·l in observationVector. Changing one order without the other would attach
  // derivatives to the wrong parameters.
  const int pairSecond[maxParameters] = {0, 1, 2, 2, 1, 2};
  // Angle rows: alpha between b and c, beta between a and c, gamma between a and b.
  const int angleFirst[3] = {1, 0, 0};
  const int angleSecond[3] = {2, 2, 1};
  const float angleValue[3] = {alpha, beta, gamma};

  // Each pass fills column p of D: three edge rows, then three angle rows.
  for (int p = 0; p < maxParameters; ++p) {
    const int j = pairFirst[p];
    const int k = pairSecond[p];
    // M = G·E·G with E = 1 at (j, j), or 1/2 at (j, k) and (k, j).
    float M[3][3];
    for (int m = 0; m < 3; ++m) {
      for (int n = 0; n < 3; ++n) {
        // The half arises because a cross term such as p·h·l is shared by two equal entries of the
        // symmetric reciprocal metric.
        M[m][n] = (j == k) ? G[m][j] * G[j][n] : 0.5f * (G[m][j] * G[k][n] + G[m][k] * G[j][n]);
      }
    }
    // Since a² = G[0][0] and G changes by −M, a changes by −M[0][0] / (2a). With right angles
    // M[0][0] is a⁴ for the first parameter, which gives −a³/2 as in the orthorhombic case.
    for (int i = 0; i < 3; ++i) D[i][p] = -M[i][i] / (2.0f * edge[i]);
    for (int r = 0; r < 3; ++r) {
      const int m = angleFirst[r];
      const int n = angleSecond[r];
      const float product = edge[m] * edge[n];
      const float cosine = G[m][n] / product;
      // Quotient rule for the cosine G[m][n] / (edge[m]·edge[n]): the first term is the change of
      // the numerator, the second that of the two edge lengths.
      const float dCosine = -M[m][n] / product + 0.5f * cosine * (M[m][m] / G[m][m] + M[n][n] / G[n][n]);
      // An angle changes by minus the change of its cosine divided by its sine.
      D[3 + r][p] = -dCosine / std::sin(angleValue[r]);
    }
  }
}

// The triclinic formulas worked out for alpha = gamma = 90°. Rows are a, b, c, beta and columns
// A11, A22, A33, A13. Entries not set here are zero and rely on cellJacobian having cleared D.
// beta is taken in radians.
void monoclinicJacobian(const CellParameters& cell, float D[maxParameters][maxParameters]) {
  const float a = cell.a, b = cell.b, c = cell.c;
  const float cosBeta = std::cos(cell.beta);
  const float sinBeta = std::sin(cell.beta);
  const float sinTwoBeta = std::sin(2.0f * cell.beta);
  D[0][0] = -a * a * a / 2.0f;
  D[0][2] = -a * c * c * cosBeta * cosBeta / 2.0f;
  D[0][3] = -a * a * c * cosBeta / 2.0f;
  D[1][1] = -b * b * b / 2.0f;
  D[2][0] = -a * a * c * cosBeta * cosBeta / 2.0f;
  D[2][2] = -c * c * c / 2.0f;
  D[2][3] = -a * c * c * cosBeta / 2.0f;
  D[3][0] = a * a * sinTwoBeta / 4.0f;
  D[3][2] = c * c * sinTwoBeta / 4.0f;
  D[3][3] = a * c * sinBeta / 2.0f;
}

// Standard deviation of cell row i: s·√(dᵢᵀ·C·dᵢ).
float rowDeviation(int row, int count, float s, const float C[maxParameters][maxParameters],
                   const float D[maxParameters][maxParameters]) {
  float t = 0.0f;
  for (int j = 0; j < count; ++j) {
    for (int k = 0; k < count; ++k) t = t + D[row][j] * C[j][k] * D[row][k];
  }
  // Rounding can leave a sum that should be zero slightly negative, and its root would be a NaN.
  if (t <= 0.0f) t = 0.0f;
  return s * std::sqrt(t);
}

void writeRefinedForm(ReportStreams& report, const QuadraticForm& f, int printToOutput,
                      int printToCondensed) {
  if (printToOutput) {
    report.write(Channel::longOutput, R"(6F10.6)", f.A11, f.A22, f.A33, f.A13, f.A12, f.A23);
  }
  if (printToCondensed) {
    report.write(Channel::condensed, R"(6F10.6)", f.A11, f.A22, f.A33, f.A13, f.A12, f.A23);
  }
}

// The warning goes to both files whatever the print switches say.
void writeTooFewEquations(ReportStreams& report) {
  constexpr const char* warning =
      R"(" Number of eq less than number of parameters " / " May indicate a higher symmetry " / " Two almost identical parameters ? " /)";
  report.write({Channel::longOutput, Channel::condensed}, warning);
}

}  // namespace

// This number sets the size of the linear system, the rows of D that are used and the degrees of
// freedom, so it has to agree with the elements observationVector fills.
int parameterCount(int system) {
  switch (system) {
    case cubic:
      return 1;
    case tetragonal:
    case hexagonal:
      return 2;
    case orthorhombic:
      return 3;
    case monoclinic:
      return 4;
    default:
      return 6;
  }
}

// Fills the factors that multiply the coefficients in sin²θ, in slot order. They have to remain
// the same index products as in sinSquaredOf, or the fit would solve for one form and the
// residuals would be taken from another. Slots the system does not use stay 0.
void observationVector(int system, int h, int k, int l, float x[maxParameters]) {
  for (int i = 0; i < maxParameters; ++i) x[i] = 0.0f;
  switch (system) {
    case cubic:
      x[0] = static_cast<float>(h * h + k * k + l * l);
      break;
    case tetragonal:
      x[0] = static_cast<float>(h * h + k * k);
      x[1] = static_cast<float>(l * l);
      break;
    case hexagonal:
      // For (2, 1, 3) this gives 4 + 2 + 1 = 7 and, in the next slot, 9.
      x[0] = static_cast<float>(h * h + h * k + k * k);
      x[1] = static_cast<float>(l * l);
      break;
    case orthorhombic:
    case monoclinic:
    default:
      x[0] = static_cast<float>(h * h);
      x[1] = static_cast<float>(k * k);
      x[2] = static_cast<float>(l * l);
      // The three systems share their squares and leave at different points. For (1, 2, 3) the
      // orthorhombic vector is 1, 4, 9; the monoclinic adds 3, and the triclinic also 2 and 6.
      if (system == orthorhombic) break;
      x[3] = static_cast<float>(h * l);
      if (system == monoclinic) break;
      x[4] = static_cast<float>(h * k);
      x[5] = static_cast<float>(k * l);
      break;
  }
}

// Sums x·xᵀ into the matrix and key·x into the right side, each line having equal weight. The keys
// have to be observed sin²θ, as an IndexingKey::observed pass supplies them.
NormalEquations buildNormalEquations(const CalculatedLineTable& table, int system) {
  NormalEquations eq;
  const int n = parameterCount(system);
  float x[maxParameters];
  for (int i = 1; i <= table.count; ++i) {
    const CalculatedLine& line = table.lines[i];
    // computeFitStatistics applies the same test, so fit and residuals use the same kind of line.
    if (line.singleIndexed == 0) continue;
    observationVector(system, line.h, line.k, line.l, x);
    for (int r = 0; r < n; ++r) {
      // Only the upper triangle is summed; it is mirrored once after the loop, because the solver
      // works on the full block.
      for (int c = r; c < n; ++c) eq.matrix[r][c] = eq.matrix[r][c] + x[r] * x[c];
      eq.rightSide[r] = eq.rightSide[r] + line.key * x[r];
    }
    ++eq.equationCount;
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < r; ++c) eq.matrix[r][c] = eq.matrix[c][r];
  }
  // At least one line more than there are parameters is required: with four monoclinic parameters,
  // four lines give 0 and five are accepted. The 0 tells the caller to stop.
  if (eq.equationCount <= n) eq.equationCount = 0;
  return eq;
}

FitStatistics computeFitStatistics(const CalculatedLineTable& table, int system,
                                   const QuadraticForm& form) {
  FitStatistics fit;
  for (int i = 1; i <= table.count; ++i) {
    const CalculatedLine& line = table.lines[i];
    if (line.singleIndexed == 0) continue;
    // Observed minus calculated, so this table too must carry observed keys.
    const float residual = line.key - computeSinSquared(form, system, line.h, line.k, line.l);
    fit.sumOfSquares = fit.sumOfSquares + residual * residual;
    ++fit.singleIndexedCount;
  }
  return fit;
}

// Row i belongs to the cell value that computeCellDeviations reads from row i, and column j to
// slot j. The angles must still be in radians, so this runs before that function converts them.
void cellJacobian(const CellParameters& cell, int system, float D[maxParameters][maxParameters]) {
  for (int r = 0; r < maxParameters; ++r) {
    for (int c = 0; c < maxParameters; ++c) D[r][c] = 0.0f;
  }
  const float a3 = cell.a * cell.a * cell.a;
  const float c3 = cell.c * cell.c * cell.c;
  switch (system) {
    // Here a = 1/√p, whose derivative is −a³/2; an edge of 4 gives −32. Row 1 is c, not b, because
    // b equals a.
    case tetragonal:
      D[0][0] = -a3 / 2.0f;
      D[1][1] = -c3 / 2.0f;
      break;
    case hexagonal:
      // p1 = 4/(3a²) for the hexagonal net.
      D[0][0] = -3.0f * a3 / 8.0f;
      D[1][1] = -c3 / 2.0f;
      break;
    case orthorhombic:
      D[0][0] = -a3 / 2.0f;
      D[1][1] = -cell.b * cell.b * cell.b / 2.0f;
      D[2][2] = -c3 / 2.0f;
      break;
    case monoclinic:
      monoclinicJacobian(cell, D);
      break;
    case triclinic:
      triclinicJacobian(cell, D);
      break;
    default:
      D[0][0] = -a3 / 2.0f;
      break;
  }
}

// Combines the residual variance, the inverse normal matrix and D into deviations, and completes
// the cell in place: dependent edges, fixed angles, degrees and volume. The cell comes in with
// angles in radians, so a second call on the same cell would convert them again.
void computeCellDeviations(int count, int singleIndexedCount, int system, float sumOfSquares,
                           float wavelength, const float inverse[maxParameters][maxParameters],
                           const float D[maxParameters][maxParameters], CellParameters& cell,
                           CellDeviations& deviations) {
  // Variance of one observation, rescaled from sin²θ to the p = 4·A/λ² units of D.
  float variance = 0.0f;
  // The divisor is the number of degrees of freedom: 4e-8 over 24 lines and 4 parameters gives
  // 4e-8 / 20 = 2e-9. Equal counts would divide by zero and keep a variance of 0.
  if (singleIndexedCount != count) {
    variance = sumOfSquares / static_cast<float>(singleIndexedCount - count);
  }
  // Fewer lines than parameters make the divisor negative. This can happen because the statistics
  // come from a later pass than the last fit; the deviations are then 0.
  if (variance < 0.0f) variance = 0.0f;
  const float s = std::sqrt(variance) * 4.0f / (wavelength * wavelength);
  float row[maxParameters] = {};
  for (int i = 0; i < count && i < maxParameters; ++i) row[i] = rowDeviation(i, count, s, inverse, D);

  deviations = CellDeviations{};
  deviations.a = row[0];
  switch (system) {
    case tetragonal:
      cell.b = cell.a;
      deviations.b = deviations.a;
      deviations.c = row[1];
      cell.alpha = cell.beta = cell.gamma = 90.0f;
      cell.volume = cell.a * cell.b * cell.c;
      break;
    case orthorhombic:
      deviations.b = row[1];
      deviations.c = row[2];
      cell.alpha = cell.beta = cell.gamma = 90.0f;
      cell.volume = cell.a * cell.b * cell.c;
      break;
    case hexagonal:
      cell.b = cell.a;
      deviations.b = deviations.a;
      deviations.c = row[1];
      cell.alpha = cell.beta = 90.0f;
      cell.gamma = 120.0f;
      // 0.8660254 is sin 120°, the area factor of the hexagonal base.
      cell.volume = cell.a * cell.b * cell.c * 0.8660254f;
      break;
    case monoclinic:
      deviations.b = row[1];
      deviations.c = row[2];
      // No 180° correction is needed, since the monoclinic conversion already returns beta between
      // 90° and 180°.
      cell.beta = cell.beta * degreesPerRadian;
      deviations.beta = row[3] * degreesPerRadian;
      cell.volume = cell.a * cell.b * cell.c * std::sin(cell.beta * radiansPerDegree);
      cell.alpha = cell.gamma = 90.0f;
      break;
    case triclinic: {
      deviations.b = row[1];
      deviations.c = row[2];
      float* angles[3] = {&cell.alpha, &cell.beta, &cell.gamma};
      for (float* angle : angles) {
        *angle = *angle * degreesPerRadian;
        // The stored angle − π becomes the obtuse angle again: −80° turns into 100°. A constant
        // shift leaves the deviation as it is.
        if (*angle < 0.0f) *angle = *angle + 180.0f;
      }
      deviations.alpha = row[3] * degreesPerRadian;
      deviations.beta = row[4] * degreesPerRadian;
      deviations.gamma = row[5] * degreesPerRadian;
      const float ca = std::cos(cell.alpha * radiansPerDegree);
      const float cb = std::cos(cell.beta * radiansPerDegree);
      const float cg = std::cos(cell.gamma * radiansPerDegree);
      const float gram = 1.0f - ca * ca + 2.0f * ca * cb * cg - cb * cb - cg * cg;
      // Replaces the volume from the conversion. Angles that close no cell give 0 rather than a
      // NaN.
      cell.volume = cell.a * cell.b * cell.c * std::sqrt(gram > 0.0f ? gram : 0.0f);
      break;
    }
    default:
      cell.b = cell.a;
      cell.c = cell.a;
      deviations.b = deviations.a;
      deviations.c = deviations.a;
      cell.alpha = cell.beta = cell.gamma = 90.0f;
      cell.volume = cell.a * cell.b * cell.c;
      break;
  }
}

// Refines ctx.form in place, so cycles already accepted stay in it even if a later one fails. On
// return cyclesLeft is 0 whatever the outcome. result is written only when the outcome is refined,
// and listing only by the final pass.
RefinementOutcome refineQuadraticForm(Context& ctx, const IndexLimits& limits,
                                      const PassThresholds& thresholds, int printToOutput,
                                      int printToCondensed, RefinedCell& result,
                                      CalculatedLineTable& listing) {
  int& cyclesLeft = ctx.evaluation.cyclesLeft;
  if (cyclesLeft == 0) return RefinementOutcome::notRefined;
  const int system = ctx.state.crystalSystem;
  const int count = parameterCount(system);
  QuadraticForm& form = ctx.form;
  // The loop counts on a copy; cyclesLeft itself is cleared on the way out.
  int cycleCounter = cyclesLeft;
  CalculatedLineTable table;
  // Keeps the inverse of the last accepted cycle for the deviations, since eq lives for one cycle
  // only.
  float inverse[maxParameters][maxParameters] = {};
  const ObservedLineMatcher lines(ctx.pattern, ctx.params);

  // Every cycle fits the lines of a fresh pass; one more pass after the last
  // cycle gives the statistics of the final form, and the listing with it.
  for (;;) {
    // With two cycles there are three passes: fit, fit, and this one. table receives the observed
    // keys for the residuals, listing the calculated ones for printing.
    if (cycleCounter <= 0) {
      runIndexingPassWithBothKeys(form, system, lines, limits, thresholds, table, listing);
      break;
    }
    runIndexingPass(form, system, lines, limits, thresholds, IndexingKey::observed, table);
    --cycleCounter;
    NormalEquations eq = buildNormalEquations(table, system);
    if (eq.equationCount == 0) {
      writeTooFewEquations(ctx.report);
      cyclesLeft = 0;
      return RefinementOutcome::notRefined;
    }
    // The order matters: rightSide holds the solution only after the solver has succeeded. A move
    // of A11 from 0.0120 to 0.0135 is 0.0015 and is refused, one to 0.0125 is accepted. The form
    // is not yet touched, so a refusal keeps the previous one.
    if (!solveLinearSystem(eq.matrix, count, eq.rightSide) ||
        std::fabs(form.A11 - eq.rightSide[0]) > maxShift ||
        std::fabs(form.A22 - eq.rightSide[1]) > maxShift) {
      cyclesLeft = 0;
      return RefinementOutcome::notRefined;
    }
    // slot() counts from 1, the solution from 0.
    for (int i = 0; i < maxParameters; ++i) form.slot(i + 1) = eq.rightSide[i];
    for (int r = 0; r < maxParameters; ++r) {
      for (int c = 0; c < maxParameters; ++c) inverse[r][c] = eq.matrix[r][c];
    }
    writeRefinedForm(ctx.report, form, printToOutput, printToCondensed);
  }

  const FitStatistics fit = computeFitStatistics(table, system, form);
  cyclesLeft = 0;
  CellParameters cell;
  // A rejection leaves result untouched, but the refined form and the listing are already in
  // place.
  if (!cellFromQuadraticForm(form, ctx.params.WAVE, system, ctx.params.CEM, ctx.params.VOL, cell)) {
    return RefinementOutcome::cellRejected;
  }
  float D[maxParameters][maxParameters];
  // The derivatives need the angles in radians, so they are taken before computeCellDeviations
  // changes the cell to degrees.
  cellJacobian(cell, system, D);
  CellDeviations deviations;
  computeCellDeviations(count, fit.singleIndexedCount, system, fit.sumOfSquares, ctx.params.WAVE,
                        inverse, D, cell, deviations);
  result.cell = cell;
  result.deviations = deviations;
  result.fit = fit;
  return RefinementOutcome::refined;
}

}  // namespace kavri
