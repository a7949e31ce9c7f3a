// The steps of the reduction on hand-made metrics: signs, axis order and the boundary conditions.
#include "reduce/direct_metric.h"
#include "reduce/reduced_metric_search.h"

#include "reduce/reduce_cell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kavri {
namespace {

DirectMetric metric(float A, float B, float C, float D, float E, float F) {
  DirectMetric m;
  m.A = A, m.B = B, m.C = C, m.D = D, m.E = E, m.F = F;
  return m;
}

void expectMetric(const DirectMetric& m, const DirectMetric& e) {
  EXPECT_FLOAT_EQ(m.A, e.A);
  EXPECT_FLOAT_EQ(m.B, e.B);
  EXPECT_FLOAT_EQ(m.C, e.C);
  EXPECT_FLOAT_EQ(m.D, e.D);
  EXPECT_FLOAT_EQ(m.E, e.E);
  EXPECT_FLOAT_EQ(m.F, e.F);
}

TEST(MetricSteps, SortAxesCarriesTheProductsOfEachPermutation) {
  // The axis lengths in every order; the sorted metric must equal the metric
  // of the same axes permuted by a matrix.
  const float lengths[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const auto& l : lengths) {
    SCOPED_TRACE(testing::Message() << l[0] << l[1] << l[2]);
    const DirectMetric m = metric(l[0], l[1], l[2], 0.1f, 0.2f, 0.3f);
    AxisMatrix order = {};
    for (int axis = 0; axis < 3; ++axis) order[static_cast<int>(l[axis]) - 1][axis] = 1;
    DirectMetric sorted = m;
    sortAxes(sorted);
    expectMetric(sorted, transformMetric(m, order));
  }
}

TEST(MetricSteps, NormalizeSigns) {
  struct Case {
    const char* name;
    DirectMetric in, out;
    int type;
  };
  const Case cases[] = {
      {"all positive", metric(16, 25, 36, 1, 2, 3), metric(16, 25, 36, 1, 2, 3), 1},
      {"two negative: all positive", metric(16, 25, 36, -1, 2, -3), metric(16, 25, 36, 1, 2, 3), 1},
      {"one negative: all negative", metric(16, 25, 36, 1, -2, 3), metric(16, 25, 36, -1, -2, -3), 2},
      {"a zero: all non-positive", metric(16, 25, 36, 1, 0, 3), metric(16, 25, 36, -1, 0, -3), 2},
      {"cosine of 0.0001 is a right angle", metric(16, 25, 36, 0.003f, 2, 3), metric(16, 25, 36, 0, -2, -3), 2},
      {"cosine above 0.0001 is kept", metric(16, 25, 36, 0.0031f, 2, 3), metric(16, 25, 36, 0.0031f, 2, 3), 1},
      {"product below 0.001 is zero", metric(1, 1, 1, 0.0009f, 0.5f, 0.5f), metric(1, 1, 1, 0, -0.5f, -0.5f), 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DirectMetric m = k.in;
    EXPECT_EQ(normalizeSigns(m), k.type);
    expectMetric(m, k.out);
  }
}

TEST(MetricSteps, BuergerConditionsHoldToTheTolerance) {
  EXPECT_TRUE(isBuergerReduced(metric(16, 25, 36, 12.54f, 8, 8), 1));
  EXPECT_FALSE(isBuergerReduced(metric(16, 25, 36, 12.56f, 8, 8), 1));
  EXPECT_FALSE(isBuergerReduced(metric(16, 25, 36, 8.04f, 8.06f, 4), 1));
  // Type 2 also bounds the sum of the products by (A + B)/2.
  EXPECT_TRUE(isBuergerReduced(metric(16, 25, 36, -8, -8, -4.54f), 2));
  EXPECT_FALSE(isBuergerReduced(metric(16, 25, 36, -8, -8, -4.56f), 2));
  EXPECT_TRUE(isBuergerReduced(metric(16, 25, 36, 8, 8, 4.56f), 1));
}

TEST(MetricSteps, SpecialConditions) {
  struct Case {
    const char* name;
    DirectMetric in;
    int typeIn;
    DirectMetric out;
    int typeOut;
  };
  const Case cases[] = {
      {"A = B orders D and E", metric(16, 16, 36, -5, -3, -2), 2, metric(16, 16, 36, -3, -5, -2), 2},
      {"B = C orders E and F", metric(9, 16, 16, -2, -4, -1), 2, metric(9, 16, 16, -2, -1, -4), 2},
      {"type 1, |D| = B/2", metric(9, 16, 25, 8, 1, 4), 1, metric(9, 16, 25, 8, 3, 4), 1},
      {"type 1, |E| = A/2", metric(9, 16, 25, 1, 4.5f, 4), 1, metric(9, 16, 25, 3, 4.5f, 4), 1},
      {"type 1, |F| = A/2", metric(9, 16, 25, 1, 4, 4.5f), 1, metric(9, 16, 25, 3, 4, 4.5f), 1},
      {"type 2, |D| = B/2", metric(9, 16, 25, -8, -1, -2), 2, metric(9, 16, 25, 8, 3, 2), 1},
      {"type 2, |E| = A/2", metric(9, 16, 25, -1, -4.5f, -2), 2, metric(9, 16, 25, 3, 4.5f, 2), 1},
      {"type 2, |F| = A/2", metric(9, 16, 25, -1, -2, -4.5f), 2, metric(9, 16, 25, 3, 2, 4.5f), 1},
      {"type 2, sum = (A + B)/2", metric(9, 16, 25, -7.5f, -3, -2), 2, metric(9, 16, 25, -6.5f, -4, -2), 2},
      {"nothing on a boundary", metric(9, 16, 25, -1, -2, -3), 2, metric(9, 16, 25, -1, -2, -3), 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DirectMetric m = k.in;
    int type = k.typeIn;
    applySpecialConditions(m, reductionTolerance, type);
    expectMetric(m, k.out);
    EXPECT_EQ(type, k.typeOut);
  }
}

TEST(MetricSteps, VolumeSquaresEachProductBeforeWeighingIt) {
  // A·(D·D) and (A·D)·D differ in the last bit here, enough to move the printed volume.
  std::istringstream keyboard;
  std::ostringstream console, longOutput;
  CellParameters cell{11.72f, 9.99f, 7.66f, 98.7f, 61.5f, 111.4f, 0.0f};
  {
    ReportStreams streams(keyboard, console);
    streams.attachLongOutput(longOutput);
    reduceCell(streams, cell);
    streams.closeAll();
  }
  EXPECT_NE(longOutput.str().find("      Volume of input cell=    733.54 A3\n"), std::string::npos);
}

}  // namespace
}  // namespace kavri
