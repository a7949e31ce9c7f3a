// Gauss–Jordan elimination with full pivoting on a fixed 6 × 6 block.
#pragma once

namespace kavri {

// Solves the leading n × n block (n <= 6): on success the block is replaced
// by its inverse and rightSide by the solution. Returns 1 solved, 0 singular.
int solveLinearSystem(float matrix[6][6], int n, float rightSide[6]);

}  // namespace kavri
