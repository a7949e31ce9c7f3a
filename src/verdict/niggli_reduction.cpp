// Niggli reduction of a metric tensor in double precision (Křivý & Gruber 1976, with the
// tolerant comparisons of Grosse-Kunstleve, Sauter & Adams 2004).
#include "verdict/niggli_reduction.h"

#include <cmath>
#include <cstdlib>

namespace kavri::verdict {
namespace {

// The six scalars of Křivý & Gruber: A = a·a, B = b·b, C = c·c, ξ = 2b·c, η = 2a·c, ζ = 2a·b.
struct GruberScalars {
  double A, B, C, xi, eta, zeta;
};

GruberScalars scalarsOf(const Matrix3& g) {
  return {g[0][0], g[1][1], g[2][2], 2.0 * g[1][2], 2.0 * g[0][2], 2.0 * g[0][1]};
}

// Comparisons with the tolerance ε (Grosse-Kunstleve et al. 2004, section 3).
struct TolerantComparison {
  double epsilon;
  bool less(double x, double y) const { return x < y - epsilon; }
  bool greater(double x, double y) const { return y < x - epsilon; }
  bool equal(double x, double y) const { return !less(x, y) && !greater(x, y); }
  int sign(double x) const { return less(x, 0.0) ? -1 : greater(x, 0.0) ? 1 : 0; }
};

double epsilonFor(const Matrix3& metric, double relativeEpsilon) {
  return relativeEpsilon * std::cbrt(determinant(metric));  // V^(2/3) = (det G)^(1/3)
}

// Beyond this an entry of T would betray a basis that does not shorten; stop rather
// than risk an integer overflow.
constexpr int largestTransformationEntry = 1 << 20;

bool transformationTooLarge(const IntegerMatrix3& t) {
  for (const IntegerVector3& row : t) {
    for (int entry : row) {
      if (std::abs(entry) > largestTransformationEntry) return true;
    }
  }
  return false;
}

int unitSign(double x) { return x > 0.0 ? 1 : -1; }

// Steps N3 and N4: make ξ, η, ζ all positive (type I) or all non-positive (type II) by
// changing the signs of basis vectors, keeping det +1. A scalar within ε of zero may be
// given either sign, which is what keeps the determinant positive in N4.
IntegerMatrix3 signStep(const GruberScalars& s, const TolerantComparison& compare) {
  const int signs[3] = {compare.sign(s.xi), compare.sign(s.eta), compare.sign(s.zeta)};
  int flip[3] = {1, 1, 1};
  if (signs[0] * signs[1] * signs[2] == 1) {
    for (int i = 0; i < 3; ++i) flip[i] = signs[i] == -1 ? -1 : 1;
  } else {
    int zeroAt = -1;
    for (int i = 0; i < 3; ++i) {
      if (signs[i] == 1) flip[i] = -1;
      if (signs[i] == 0) zeroAt = i;
    }
    if (flip[0] * flip[1] * flip[2] < 0 && zeroAt >= 0) flip[zeroAt] = -1;
  }
  return {{{flip[0], 0, 0}, {0, flip[1], 0}, {0, 0, flip[2]}}};
}

bool needsSwapOfAAndB(const GruberScalars& s, const TolerantComparison& compare) {
  // N1: A ≤ B, and |ξ| ≤ |η| when A = B.
  return compare.greater(s.A, s.B) ||
         (compare.equal(s.A, s.B) && compare.greater(std::fabs(s.xi), std::fabs(s.eta)));
}

bool needsSwapOfBAndC(const GruberScalars& s, const TolerantComparison& compare) {
  // N2: B ≤ C, and |η| ≤ |ζ| when B = C.
  return compare.greater(s.B, s.C) ||
         (compare.equal(s.B, s.C) && compare.greater(std::fabs(s.eta), std::fabs(s.zeta)));
}

// Steps N5 to N8: the first that applies replaces one edge by a shorter sum or
// difference of edges (or moves the cell onto the boundary the special conditions
// choose); false when none applies and the cell is reduced.
bool shorteningStep(const GruberScalars& s, const TolerantComparison& compare, IntegerMatrix3& change) {
  change = integerIdentity();
  // N5: |ξ| ≤ B; c ← c ∓ b.
  if (compare.greater(std::fabs(s.xi), s.B) || (compare.equal(s.xi, s.B) && compare.less(2.0 * s.eta, s.zeta)) ||
      (compare.equal(s.xi, -s.B) && compare.less(s.zeta, 0.0))) {
    change[2][1] = -unitSign(s.xi);
    return true;
  }
  // N6: |η| ≤ A; c ← c ∓ a.
  if (compare.greater(std::fabs(s.eta), s.A) || (compare.equal(s.eta, s.A) && compare.less(2.0 * s.xi, s.zeta)) ||
      (compare.equal(s.eta, -s.A) && compare.less(s.zeta, 0.0))) {
    change[2][0] = -unitSign(s.eta);
    return true;
  }
  // N7: |ζ| ≤ A; b ← b ∓ a.
  if (compare.greater(std::fabs(s.zeta), s.A) || (compare.equal(s.zeta, s.A) && compare.less(2.0 * s.xi, s.eta)) ||
      (compare.equal(s.zeta, -s.A) && compare.less(s.eta, 0.0))) {
    change[1][0] = -unitSign(s.zeta);
    return true;
  }
  // N8: ξ + η + ζ + A + B ≥ 0; c ← c + a + b.
  const double sum = s.xi + s.eta + s.zeta + s.A + s.B;
  if (compare.less(sum, 0.0) || (compare.equal(sum, 0.0) && compare.greater(2.0 * (s.A + s.eta) + s.zeta, 0.0))) {
    change[2] = {1, 1, 1};
    return true;
  }
  return false;
}

constexpr IntegerMatrix3 swapOfAAndB{{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}};  // (a, b, c) → (−b, −a, −c)
constexpr IntegerMatrix3 swapOfBAndC{{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}};  // (a, b, c) → (−a, −c, −b)

// Applies a change of basis to the reduction so far; the metric is recomputed from
// the input and the integer T, so that no rounding accumulates over the steps.
void applyChange(NiggliReduction& reduction, const Matrix3& input, const IntegerMatrix3& change) {
  reduction.transformation = multiply(change, reduction.transformation);
  reduction.metric = transformMetric(input, toReal(reduction.transformation));
}

bool isUsableMetric(const Matrix3& metric) {
  for (const Vector3& row : metric) {
    for (double entry : row) {
      if (!std::isfinite(entry)) return false;
    }
  }
  return isPositiveDefinite(metric);
}

// Passes in a row that may fail to shorten the cell by more than ε before the
// reduction is declared stalled: a legitimate run needs at most a few to settle the
// boundary cases.
constexpr int stallLimit = 30;

}  // namespace

NiggliReduction niggliReduce(const Matrix3& metric, double relativeEpsilon, int iterationLimit) {
  NiggliReduction result;
  result.metric = metric;
  if (!isUsableMetric(metric)) return result;
  const TolerantComparison compare{epsilonFor(metric, relativeEpsilon)};
  double shortestSum = metric[0][0] + metric[1][1] + metric[2][2];
  int lastProgress = 0;
  for (; result.iterations < iterationLimit; ++result.iterations) {
    if (transformationTooLarge(result.transformation)) return result;
    // The steps N5..N8 and the boundary swaps never lengthen the cell; a run of passes
    // that does not shorten it by more than ε is going round in circles.
    const double sum = result.metric[0][0] + result.metric[1][1] + result.metric[2][2];
    if (sum < shortestSum - compare.epsilon) {
      shortestSum = sum;
      lastProgress = result.iterations;
    }
    if (result.iterations - lastProgress > stallLimit) return result;

    if (needsSwapOfAAndB(scalarsOf(result.metric), compare)) applyChange(result, metric, swapOfAAndB);
    if (needsSwapOfBAndC(scalarsOf(result.metric), compare)) {
      applyChange(result, metric, swapOfBAndC);
      continue;  // back to N1
    }
    applyChange(result, metric, signStep(scalarsOf(result.metric), compare));
    IntegerMatrix3 change;
    if (!shorteningStep(scalarsOf(result.metric), compare, change)) {
      result.converged = true;
      return result;
    }
    applyChange(result, metric, change);
  }
  return result;
}

bool isNiggliReduced(const Matrix3& metric, double relativeEpsilon) {
  if (!isUsableMetric(metric)) return false;
  const TolerantComparison cmp{epsilonFor(metric, relativeEpsilon)};
  const GruberScalars s = scalarsOf(metric);
  // Main conditions.
  if (cmp.greater(s.A, s.B) || cmp.greater(s.B, s.C)) return false;
  if (cmp.greater(std::fabs(s.xi), s.B) || cmp.greater(std::fabs(s.eta), s.A) ||
      cmp.greater(std::fabs(s.zeta), s.A)) {
    return false;
  }
  const bool typeOne = cmp.greater(s.xi, 0.0) && cmp.greater(s.eta, 0.0) && cmp.greater(s.zeta, 0.0);
  const bool typeTwo = !cmp.greater(s.xi, 0.0) && !cmp.greater(s.eta, 0.0) && !cmp.greater(s.zeta, 0.0);
  if (!typeOne && !typeTwo) return false;
  const double sum = s.xi + s.eta + s.zeta + s.A + s.B;
  if (typeTwo && cmp.less(sum, 0.0)) return false;
  // Special conditions on the boundaries of the reduced domain.
  if (cmp.equal(s.A, s.B) && cmp.greater(std::fabs(s.xi), std::fabs(s.eta))) return false;
  if (cmp.equal(s.B, s.C) && cmp.greater(std::fabs(s.eta), std::fabs(s.zeta))) return false;
  if (cmp.equal(s.xi, s.B) && cmp.greater(s.zeta, 2.0 * s.eta)) return false;
  if (cmp.equal(s.eta, s.A) && cmp.greater(s.zeta, 2.0 * s.xi)) return false;
  if (cmp.equal(s.zeta, s.A) && cmp.greater(s.eta, 2.0 * s.xi)) return false;
  if (cmp.equal(s.xi, -s.B) && !cmp.equal(s.zeta, 0.0)) return false;
  if (cmp.equal(s.eta, -s.A) && !cmp.equal(s.zeta, 0.0)) return false;
  if (cmp.equal(s.zeta, -s.A) && !cmp.equal(s.eta, 0.0)) return false;
  if (cmp.equal(sum, 0.0) && cmp.greater(2.0 * (s.A + s.eta) + s.zeta, 0.0)) return false;
  return true;
}

}  // namespace kavri::verdict
