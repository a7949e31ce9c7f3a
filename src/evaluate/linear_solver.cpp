// Gauss–Jordan elimination with full pivoting on a fixed 6 × 6 block (hot path: no allocation).
#include "evaluate/linear_solver.h"

#include <cmath>

namespace kavri {
namespace {

constexpr int maxOrder = 6;

// Largest element among the rows and columns not yet used as pivots; the
// first of equal candidates wins. Returns false when every candidate is 0.
bool findPivot(const float matrix[6][6], int n, const bool used[maxOrder], int& row, int& column) {
  float largest = 0.0f;
  bool found = false;
  for (int r = 0; r < n; ++r) {
    if (used[r]) continue;
    for (int c = 0; c < n; ++c) {
      if (used[c]) continue;
      const float magnitude = std::fabs(matrix[r][c]);
      if (magnitude > largest) {
        largest = magnitude;
        row = r;
        column = c;
        found = true;
      }
    }
  }
  return found;
}

void swapRows(float matrix[6][6], float rightSide[6], int n, int first, int second) {
  for (int c = 0; c < n; ++c) {
    const float t = matrix[first][c];
    matrix[first][c] = matrix[second][c];
    matrix[second][c] = t;
  }
  const float t = rightSide[first];
  rightSide[first] = rightSide[second];
  rightSide[second] = t;
}

void swapColumns(float matrix[6][6], int n, int first, int second) {
  for (int r = 0; r < n; ++r) {
    const float t = matrix[r][first];
    matrix[r][first] = matrix[r][second];
    matrix[r][second] = t;
  }
}

}  // namespace

int solveLinearSystem(float matrix[6][6], int n, float rightSide[6]) {
  if (n < 1 || n > maxOrder) return 0;
  // An index used as a pivot row is the same index as its pivot column once
  // the pivot row has been swapped onto the diagonal, so one flag serves both.
  bool used[maxOrder] = {};
  int pivotRows[maxOrder] = {};
  int pivotColumns[maxOrder] = {};

  for (int step = 0; step < n; ++step) {
    int row = 0;
    int column = 0;
    if (!findPivot(matrix, n, used, row, column)) return 0;
    used[column] = true;
    if (row != column) swapRows(matrix, rightSide, n, row, column);
    pivotRows[step] = row;
    pivotColumns[step] = column;

    const float pivot = matrix[column][column];
    if (pivot == 0.0f) return 0;
    // Storing 1 at the pivot builds the inverse in the same block.
    matrix[column][column] = 1.0f;
    for (int c = 0; c < n; ++c) matrix[column][c] = matrix[column][c] / pivot;
    rightSide[column] = rightSide[column] / pivot;

    for (int r = 0; r < n; ++r) {
      if (r == column) continue;
      const float factor = matrix[r][column];
      matrix[r][column] = 0.0f;
      for (int c = 0; c < n; ++c) matrix[r][c] = matrix[r][c] - matrix[column][c] * factor;
      rightSide[r] = rightSide[r] - rightSide[column] * factor;
    }
  }

  // The row interchanges permuted the inverse's columns; undo them last to first.
  for (int step = n - 1; step >= 0; --step) {
    if (pivotRows[step] != pivotColumns[step]) {
      swapColumns(matrix, n, pivotRows[step], pivotColumns[step]);
    }
  }
  return 1;
}

}  // namespace kavri
