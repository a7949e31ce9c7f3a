// Normal equations of a linear least-squares step, accumulated and solved in double precision.
#pragma once

#include <vector>

namespace kavri::verdict {

class NormalEquations {
 public:
  explicit NormalEquations(int parameters);

  // One observation: the derivatives of the model by each parameter and the residual (observed − model).
  void add(const double* derivatives, double residual);

  // Solves for the parameter shifts and keeps the inverse of the normal
  // matrix (the covariance up to the variance of an observation). False when
  // the matrix is singular to working precision.
  bool solve();

  int parameters() const { return n_; }
  int observations() const { return observations_; }
  double shift(int j) const { return shift_[j]; }
  double inverse(int i, int j) const { return inverse_[i * n_ + j]; }
  double sumOfSquares() const { return sumOfSquares_; }

 private:
  int n_;
  int observations_ = 0;
  double sumOfSquares_ = 0.0;
  std::vector<double> matrix_, rightSide_, shift_, inverse_;
};

}  // namespace kavri::verdict
