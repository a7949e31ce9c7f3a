// The enumerations of the general triclinic test: sets of base lines, index
// assignments for them, and the solution update from one line set to the next.
#pragma once

namespace kavri {

constexpr int triclinicLineSetCount = 9;
constexpr int triclinicTripleCount = 12;

// Triple number (1..12) -> (h, k, l); row 0 unused.
extern const int triclinicTriples[triclinicTripleCount + 1][3];

// Observed line numbers of base lines 2..6 in line set 1..9; row 0 unused.
extern const int triclinicLineSets[triclinicLineSetCount + 1][5];

// Position 0: A11 = sst(1), line values of set 1, position 1. Positions 1..8:
// the line values move to the next set (the old ones saved in
// previousLineValues). Position 9: the list has ended, position 0.
void nextTriclinicLineSet(const float* sst, float& A11, float lineValues[5], int& position,
                          float previousLineValues[5]);

// Position 0: the first assignment (1,2,3,4,5) with all five rows built.
// Otherwise the next assignment of distinct triple numbers (the first from
// {1,3,5}, the second and third from 1..7, the last two from 1..12, the first
// slowest); only the rows whose number changed are rebuilt, so the caller
// hands in the matrix of the previous assignment. Position 0 once exhausted.
// Row j: k², l², h·k, h·l, k·l of its triple; right side: line value - h²·A11.
void nextTriclinicIndexSet(float matrix[6][6], float rightSide[6], const float lineValues[5],
                           int& position, float A11, int indexNumbers[5]);

// New line set, same assignment: the running right side takes the change of
// the line values and the solution (A22, A33, A12, A13, A23) is the stored
// inverse times it.
void updateTriclinicSolution(const float inverse[6][6], const float lineValues[5],
                             const float previousLineValues[5], float runningRightSide[6],
                             float solution[5]);

}  // namespace kavri
