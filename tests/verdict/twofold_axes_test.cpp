// Le Page's twofold axes: their number in each holohedry, whatever the setting of the reduced cell.
#include "verdict/twofold_axes.h"

#include <gtest/gtest.h>

#include "verdict/basis_changes.h"
#include "verdict/centring_translations.h"
#include "verdict/niggli_reduction.h"

namespace kavri::verdict {
namespace {

TEST(TwofoldAxes, EachHolohedryHasItsNumberOfAxes) {
  struct Case {
    const char* name;
    UnitCell cell;
    Centring centring;
    std::size_t axes;  // m-3m 9, 6/mmm 7, 4/mmm 5, -3m 3, mmm 3, 2/m 1, -1 0
  };
  const Case cases[] = {
      {"cF", {5.43, 5.43, 5.43, 90, 90, 90}, Centring::F, 9},  {"cI", {3.3, 3.3, 3.3, 90, 90, 90}, Centring::I, 9},
      {"hP", {3.2, 3.2, 5.2, 90, 90, 120}, Centring::P, 7},    {"tI", {3.9, 3.9, 11.2, 90, 90, 90}, Centring::I, 5},
      {"hR", {5.0, 5.0, 13.0, 90, 90, 120}, Centring::R, 3},   {"oF", {5.1, 7.3, 9.4, 90, 90, 90}, Centring::F, 3},
      {"mC", {6.0, 10.5, 4.0, 90, 126, 90}, Centring::C, 1},   {"aP", {5.1, 6.2, 7.3, 80, 85, 77}, Centring::P, 0},
  };
  for (const Case& c : cases) {
    for (const IntegerMatrix3& basis : testing::awkwardBases()) {
      const Matrix3 primitive = transformMetric(metricOf(c.cell), primitiveFromCentred(c.centring));
      const Matrix3 reduced = niggliReduce(transformMetric(primitive, toReal(basis))).metric;
      const std::vector<TwofoldAxis> axes = findTwofoldAxes(reduced, 0.01);
      EXPECT_EQ(axes.size(), c.axes) << c.name;
      for (const TwofoldAxis& axis : axes) {
        const int product = dot(axis.row, axis.planeNormal);
        EXPECT_TRUE(product == 1 || product == 2) << c.name;
        EXPECT_LT(axis.deviation, 1e-5) << c.name;  // acos near 1 resolves about 1e-6°
        // The rotation, acting on column coordinates, is a symmetry of the metric: Rᵀ G R = G.
        const Matrix3 rotation = toReal(rotationOf(axis));
        EXPECT_LT(testing::relativeDifference(transformMetric(reduced, transpose(rotation)), reduced), 1e-9);
      }
    }
  }
}

TEST(TwofoldAxes, DeviationIsTheTiltOfAnEdgeFromItsPlaneNormal) {
  // With γ = 90° + 0.3°, the b axis leans 0.3° out of the normal of the (010) planes; a and
  // c stay perpendicular to their planes only when the other angles are right.
  const Matrix3 metric = metricOf({4.0, 5.0, 6.0, 90, 90, 90.3});
  EXPECT_NEAR(lePageDeviation(metric, {0, 1, 0}, {0, 1, 0}), 0.3, 1e-9);
  EXPECT_NEAR(lePageDeviation(metric, {0, 0, 1}, {0, 0, 1}), 0.0, 1e-6);
}

}  // namespace
}  // namespace kavri::verdict
