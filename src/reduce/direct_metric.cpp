// The metric of a direct cell: the six scalar products of its axis vectors.
#include "reduce/direct_metric.h"

#include <cmath>
#include <utility>

#include "core/angle_units.h"

namespace kavri {

namespace {

// A product that is 90° within this cosine, or this small, is exactly 0.
constexpr float rightAngleCosine = 0.0001f;
constexpr float negligibleProduct = 0.001f;

}  // namespace

float zeroedIfRightAngle(float product, float lengthProduct) {
  const float cosine = product / std::sqrt(lengthProduct);
  if (std::fabs(cosine) <= rightAngleCosine || std::fabs(product) < negligibleProduct) {
    return 0.0f;
  }
  return product;
}

DirectMetric metricFromCell(const CellParameters& cell) {
  DirectMetric m;
  m.A = cell.a * cell.a;
  m.B = cell.b * cell.b;
  m.C = cell.c * cell.c;
  m.D = cell.b * cell.c * std::cos(cell.alpha * radiansPerDegree);
  m.E = cell.a * cell.c * std::cos(cell.beta * radiansPerDegree);
  m.F = cell.a * cell.b * std::cos(cell.gamma * radiansPerDegree);
  return m;
}

float metricVolume(const DirectMetric& m) {
  const float P = m.A * m.B * m.C;
  const float Q = m.D * m.E * m.F;
  const float R = (m.A * (m.D * m.D) + m.B * (m.E * m.E) + m.C * (m.F * m.F)) / P;
  return std::sqrt(P * ((1.0f - R) + 2.0f * Q / P));
}

int normalizeSigns(DirectMetric& m) {
  m.D = zeroedIfRightAngle(m.D, m.B * m.C);
  m.E = zeroedIfRightAngle(m.E, m.A * m.C);
  m.F = zeroedIfRightAngle(m.F, m.A * m.B);
  const bool anyZero = m.D == 0.0f || m.E == 0.0f || m.F == 0.0f;
  const int negatives = (m.D < 0.0f) + (m.E < 0.0f) + (m.F < 0.0f);
  // Reversing an axis flips the signs of two products, so the parity of the
  // negative ones decides whether all three can be made positive; with a zero
  // product all can be made non-positive.
  if (!anyZero && negatives % 2 == 0) {
    m.D = std::fabs(m.D);
    m.E = std::fabs(m.E);
    m.F = std::fabs(m.F);
    return allPositive;
  }
  m.D = -std::fabs(m.D);
  m.E = -std::fabs(m.E);
  m.F = -std::fabs(m.F);
  return noneAboveZero;
}

void sortAxes(DirectMetric& m) {
  if (m.A > m.B) {
    if (m.B > m.C) {
      std::swap(m.A, m.C);
      std::swap(m.D, m.F);
    } else if (m.A > m.C) {
      // New axes (b, c, a).
      const DirectMetric old = m;
      m.A = old.B;
      m.B = old.C;
      m.C = old.A;
      m.D = old.E;
      m.E = old.F;
      m.F = old.D;
    } else {
      std::swap(m.A, m.B);
      std::swap(m.D, m.E);
    }
  } else if (m.B > m.C) {
    if (m.A > m.C) {
      // New axes (c, a, b).
      const DirectMetric old = m;
      m.A = old.C;
      m.B = old.A;
      m.C = old.B;
      m.D = old.F;
      m.E = old.D;
      m.F = old.E;
    } else {
      std::swap(m.B, m.C);
      std::swap(m.E, m.F);
    }
  }
}

float productOfRows(const DirectMetric& m, const int (&u)[3], const int (&v)[3]) {
  return m.A * static_cast<float>(u[0] * v[0]) + m.B * static_cast<float>(u[1] * v[1]) +
         m.C * static_cast<float>(u[2] * v[2]) +
         m.D * static_cast<float>(u[1] * v[2] + u[2] * v[1]) +
         m.E * static_cast<float>(u[0] * v[2] + u[2] * v[0]) +
         m.F * static_cast<float>(u[0] * v[1] + u[1] * v[0]);
}

DirectMetric transformMetric(const DirectMetric& metric, const AxisMatrix& M) {
  DirectMetric t;
  t.A = productOfRows(metric, M[0], M[0]);
  t.B = productOfRows(metric, M[1], M[1]);
  t.C = productOfRows(metric, M[2], M[2]);
  t.D = productOfRows(metric, M[1], M[2]);
  t.E = productOfRows(metric, M[0], M[2]);
  t.F = productOfRows(metric, M[0], M[1]);
  return t;
}

}  // namespace kavri
