// The Buerger-reduced metric of a lattice and the boundary conditions of the
// reduced cell (International Tables A, Sect. 9.2).
#include "reduce/reduced_metric_search.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace kavri {

bool isBuergerReduced(const DirectMetric& m, int type) {
  const float t = reductionTolerance;
  const bool edges = std::fabs(m.D) - m.B / 2.0f <= t && std::fabs(m.E) - m.A / 2.0f <= t &&
                     std::fabs(m.F) - m.A / 2.0f <= t;
  if (!edges) return false;
  if (type != noneAboveZero) return true;
  return std::fabs(m.D) + std::fabs(m.E) + std::fabs(m.F) - (m.A + m.B) / 2.0f <= t;
}

namespace {

constexpr int diagonalValues[3] = {1, 2, -2};
constexpr int offDiagonalValues[7] = {0, 1, -1, 2, -2, 3, -3};

// The exact test of one matrix: the metric it gives, signs made alike, axes
// sorted, checked for the reduced conditions.
bool acceptsMatrix(const DirectMetric& metric, const AxisMatrix& M, ReducedMetricResult& result) {
  DirectMetric candidate = transformMetric(metric, M);
  const int type = normalizeSigns(candidate);
  sortAxes(candidate);
  if (!isBuergerReduced(candidate, type)) return false;
  result = {candidate, type, true};
  return true;
}

// The reduced conditions bound each scalar product by half the shorter of
// its two axes, whatever place the sorting gives the pair. So a pair that
// fails on its own rules out every matrix that has those two rows, before
// the third row is known. The test is the exact one: the product zeroed as
// normalizeSigns does it and compared as isBuergerReduced does it.
bool pairTooOblique(float product, float lengthI, float lengthJ) {
  const float zeroed = zeroedIfRightAngle(product, lengthI * lengthJ);
  const float shorter = lengthI < lengthJ ? lengthI : lengthJ;
  return std::fabs(zeroed) - shorter / 2.0f > reductionTolerance;
}

// The pair test relies on every product of the new axes being a plain
// number, so that the sorting is a true sort. Metrics this small keep every
// product of rows with entries up to 3 far from overflow.
bool safelyBounded(const DirectMetric& m) {
  constexpr float limit = 1.0e30f;
  return std::fabs(m.A) <= limit && std::fabs(m.B) <= limit && std::fabs(m.C) <= limit &&
         std::fabs(m.D) <= limit && std::fabs(m.E) <= limit && std::fabs(m.F) <= limit;
}

// Whether a first and a second row already break the reduced conditions does
// not depend on the third row, so each pair is judged once per pass.
struct FirstTwoRowsVerdicts {
  static constexpr int rowChoices = 3 * 7 * 7;
  static constexpr signed char unknown = 0, tooOblique = 1, mayReduce = 2;
  signed char verdict[rowChoices][rowChoices];
};

// The squared lengths of the second rows (m3 q m4), the same for every first row.
struct SecondRowLengths {
  float length[3][7][7];
};

void fillSecondRowLengths(const DirectMetric& metric, SecondRowLengths& lengths) {
  for (int iq = 0; iq < 3; ++iq) {
    for (int i3 = 0; i3 < 7; ++i3) {
      for (int i4 = 0; i4 < 7; ++i4) {
        const int row[3] = {offDiagonalValues[i3], diagonalValues[iq], offDiagonalValues[i4]};
        lengths.length[iq][i3][i4] = productOfRows(metric, row, row);
      }
    }
  }
}

// One pass over the matrices with rows (p m1 m2) (m3 q m4) (m5 m6 r), in
// this order; the identity comes first, so a reduced cell is accepted at
// once. Only matrices of determinant ±1 count. The determinant is linear in
// m6, and a matrix is tried in full only when no pair of its rows rules it out.
bool tryUnimodularMatrices(const DirectMetric& metric, ReducedMetricResult& result) {
  const bool pairTests = safelyBounded(metric);
  FirstTwoRowsVerdicts verdicts;
  std::memset(verdicts.verdict, 0, sizeof verdicts.verdict);
  SecondRowLengths secondRows;
  fillSecondRowLengths(metric, secondRows);
  AxisMatrix M = {};
  for (int ip = 0; ip < 3; ++ip) {
    const int p = diagonalValues[ip];
    M[0][0] = p;
    for (int iq = 0; iq < 3; ++iq) {
      const int q = diagonalValues[iq];
      M[1][1] = q;
      for (int r : diagonalValues) {
        M[2][2] = r;
        for (int i1 = 0; i1 < 7; ++i1) {
          const int m1 = offDiagonalValues[i1];
          M[0][1] = m1;
          for (int i2 = 0; i2 < 7; ++i2) {
            const int m2 = offDiagonalValues[i2];
            M[0][2] = m2;
            const int firstRow = (ip * 7 + i1) * 7 + i2;
            const float A = productOfRows(metric, M[0], M[0]);
            for (int i3 = 0; i3 < 7; ++i3) {
              const int m3 = offDiagonalValues[i3];
              M[1][0] = m3;
              for (int i4 = 0; i4 < 7; ++i4) {
                const int m4 = offDiagonalValues[i4];
                M[1][2] = m4;
                const float B = secondRows.length[iq][i3][i4];
                if (pairTests) {
                  signed char& verdict = verdicts.verdict[firstRow][(iq * 7 + i3) * 7 + i4];
                  if (verdict == FirstTwoRowsVerdicts::unknown) {
                    verdict = pairTooOblique(productOfRows(metric, M[0], M[1]), A, B)
                                  ? FirstTwoRowsVerdicts::tooOblique
                                  : FirstTwoRowsVerdicts::mayReduce;
                  }
                  if (verdict == FirstTwoRowsVerdicts::tooOblique) continue;
                }
                // det = m5·(m1·m4 − m2·q) + m6·(m2·m3 − p·m4) + r·(p·q − m1·m3)
                const int perM5 = m1 * m4 - m2 * q;
                const int perM6 = m2 * m3 - p * m4;
                const int fixedPart = r * (p * q - m1 * m3);
                for (int m5 : offDiagonalValues) {
                  M[2][0] = m5;
                  const int withoutM6 = fixedPart + m5 * perM5;
                  for (int m6 : offDiagonalValues) {
                    const int det = withoutM6 + m6 * perM6;
                    if (det != 1 && det != -1) continue;
                    M[2][1] = m6;
                    if (pairTests) {
                      const float C = productOfRows(metric, M[2], M[2]);
                      if (pairTooOblique(productOfRows(metric, M[1], M[2]), B, C)) continue;
                      if (pairTooOblique(productOfRows(metric, M[0], M[2]), A, C)) continue;
                    }
                    if (acceptsMatrix(metric, M, result)) return true;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  return false;
}

// The metric of the axes (a, b, a + b + c) of the sorted cell.
DirectMetric withSpaceDiagonal(const DirectMetric& metric) {
  DirectMetric s = metric;
  sortAxes(s);
  DirectMetric t = s;
  t.C = s.A + s.B + s.C + 2.0f * (s.D + s.E + s.F);
  t.D = s.F + s.B + s.D;
  t.E = s.A + s.F + s.E;
  return t;
}

}  // namespace

ReducedMetricResult searchReducedMetric(const DirectMetric& metric, ReportStreams& report) {
  ReducedMetricResult result;
  DirectMetric current = metric;
  DirectMetric shortest = metric;  // of the bases tried, the one with the shortest axes
  for (int retry = 0;; ++retry) {
    if (tryUnimodularMatrices(current, result)) return result;
    if (current.A + current.B + current.C < shortest.A + shortest.B + shortest.C) {
      shortest = current;
    }
    if (retry == maxSpaceDiagonalRetries) break;
    current = withSpaceDiagonal(current);
    report.writeFree(Channel::longOutput, " SPACE DIAGONAL TEST ");
  }
  // No small basis change reduces these data; go on with the shortest basis seen.
  result.metric = shortest;
  result.type = normalizeSigns(result.metric);
  sortAxes(result.metric);
  result.found = false;
  return result;
}

namespace {

// Each change moves the metric strictly towards the conventions, so a few
// passes settle it; the limit only guards against a numerical stall.
constexpr int maxSpecialConditionPasses = 100;

bool near(float x, float y, float tolerance) { return std::fabs(x - y) <= tolerance; }

// One pass; returns whether it changed the metric.
bool applyOneSpecialCondition(DirectMetric& m, float tol, int& type) {
  const float absD = std::fabs(m.D), absE = std::fabs(m.E), absF = std::fabs(m.F);
  if (near(m.A, m.B, tol) && absD > absE + tol) {
    std::swap(m.D, m.E);
    return true;
  }
  if (near(m.B, m.C, tol) && absE > absF + tol) {
    std::swap(m.E, m.F);
    return true;
  }
  if (type != noneAboveZero) {
    if (near(absD, m.B / 2.0f, tol) && absF > 2.0f * absE + tol) {
      m.E = m.F - m.E;
      return true;
    }
    if (near(absE, m.A / 2.0f, tol) && absF > 2.0f * absD + tol) {
      m.D = m.F - m.D;
      return true;
    }
    if (near(absF, m.A / 2.0f, tol) && absE > 2.0f * absD + tol) {
      m.D = m.E - m.D;
      return true;
    }
    return false;
  }
  if (near(absD, m.B / 2.0f, tol) && absF > tol) {
    m.D = absD;
    m.E = absE + absF;
    m.F = absF;
    type = allPositive;
    return true;
  }
  if (near(absE, m.A / 2.0f, tol) && absF > tol) {
    m.D = absD + absF;
    m.E = absE;
    m.F = absF;
    type = allPositive;
    return true;
  }
  if (near(absF, m.A / 2.0f, tol) && absE > tol) {
    m.D = absD + absE;
    m.E = absE;
    m.F = absF;
    type = allPositive;
    return true;
  }
  if (near(absD + absE + absF, (m.A + m.B) / 2.0f, tol) && m.A - tol - 2.0f * absE - absF > 0.0f) {
    m.D = absF + absD - m.B;
    m.E = absF + absE - m.A;
    return true;
  }
  return false;
}

}  // namespace

void applySpecialConditions(DirectMetric& metric, float tolerance, int& type) {
  for (int pass = 0; pass < maxSpecialConditionPasses; ++pass) {
    if (!applyOneSpecialCondition(metric, tolerance, type)) return;
  }
}

}  // namespace kavri
