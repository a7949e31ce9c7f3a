// Placeholder until the cell conversion lands.
#include "evaluate/quadratic_form_cell.h"
namespace kavri {
float computeSinSquared(const QuadraticForm&, int, int, int, int) { return 0.0f; }
int cellFromQuadraticForm(const QuadraticForm&, float, int, float, float, CellParameters&) { return 1; }
void completeCell(int, CellParameters&) {}
}  // namespace kavri
