// Normal equations of a linear least-squares step, accumulated and solved in double precision.
#include "verdict/normal_equations.h"

#include <cmath>
#include <utility>

namespace kavri::verdict {

NormalEquations::NormalEquations(int parameters)
    : n_(parameters), matrix_(parameters * parameters), rightSide_(parameters), shift_(parameters),
      inverse_(parameters * parameters) {}

void NormalEquations::add(const double* d, double residual) {
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) matrix_[i * n_ + j] += d[i] * d[j];
    rightSide_[i] += d[i] * residual;
  }
  sumOfSquares_ += residual * residual;
  ++observations_;
}

bool NormalEquations::solve() {
  // Gauss–Jordan elimination with partial pivoting on [N | I], after scaling
  // each parameter by the root of its diagonal term: the terms of a cell
  // refinement differ by many orders of magnitude (Q coefficients near 0.01,
  // a zero point near 0.1°), and the scaling keeps the pivots comparable.
  const int n = n_;
  std::vector<double> scale(n);
  for (int i = 0; i < n; ++i) {
    const double diagonal = matrix_[i * n + i];
    if (!(diagonal > 0.0)) return false;
    scale[i] = 1.0 / std::sqrt(diagonal);
  }
  std::vector<double> a(n * 2 * n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i * 2 * n + j] = matrix_[i * n + j] * scale[i] * scale[j];
    a[i * 2 * n + n + i] = 1.0;
  }
  for (int column = 0; column < n; ++column) {
    int pivot = column;
    for (int row = column + 1; row < n; ++row) {
      if (std::fabs(a[row * 2 * n + column]) > std::fabs(a[pivot * 2 * n + column])) pivot = row;
    }
    if (std::fabs(a[pivot * 2 * n + column]) < 1e-12) return false;
    if (pivot != column) {
      for (int j = 0; j < 2 * n; ++j) std::swap(a[pivot * 2 * n + j], a[column * 2 * n + j]);
    }
    const double p = a[column * 2 * n + column];
    for (int j = 0; j < 2 * n; ++j) a[column * 2 * n + j] /= p;
    for (int row = 0; row < n; ++row) {
      if (row == column) continue;
      const double factor = a[row * 2 * n + column];
      if (factor == 0.0) continue;
      for (int j = 0; j < 2 * n; ++j) a[row * 2 * n + j] -= factor * a[column * 2 * n + j];
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) inverse_[i * n + j] = a[i * 2 * n + n + j] * scale[i] * scale[j];
  }
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int j = 0; j < n; ++j) s += inverse_[i * n + j] * rightSide_[j];
    shift_[i] = s;
  }
  return true;
}

}  // namespace kavri::verdict
