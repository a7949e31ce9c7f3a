// Placeholder until the solver lands.
#include "evaluate/linear_solver.h"
namespace kavri {
int solveLinearSystem(float[6][6], int, float[6]) { return 1; }
}  // namespace kavri
