// The fourth-line solve of the monoclinic general test at each lane width
// this machine runs, chosen at run time: 16 lanes with AVX-512, 8 with AVX2
// (x86-64, built with GCC), 4 everywhere.
#pragma once

#include "search/monoclinic_solver_lanes.h"

namespace kavri {

// solveFourthLineCandidates at one width, compiled for the instructions it needs.
using FourthLineSolver = void (*)(const MonoclinicSolverCache& cache, const float (&q)[5],
                                  const FourthLineLanes& lanes, const int (&t3)[3],
                                  const MonoclinicLimits& limits, FourthLineSolutionTable& table);

// The solver of this width, or nullptr when the machine (or the target) lacks
// the instructions for it. Widths: 4, 8, 16.
FourthLineSolver fourthLineSolverOfWidth(int width);

// The fastest width this machine runs.
int fastestFourthLineSolverWidth();

}  // namespace kavri
