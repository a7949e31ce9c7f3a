// Centrings as changes of basis: to a primitive cell and back, recognised from the basis.
#include "verdict/centring_translations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavri::verdict {
namespace {

// The conventional basis in primitive terms, the inverse of primitiveFromCentred,
// which is an integer matrix.
IntegerMatrix3 conventionalInPrimitiveTerms(Centring centring) {
  const Matrix3 real = inverse(primitiveFromCentred(centring));
  IntegerMatrix3 basis{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      basis[i][j] = static_cast<int>(std::lround(real[i][j]));
      EXPECT_NEAR(real[i][j], basis[i][j], 1e-12) << letterOf(centring);
    }
  }
  return basis;
}

TEST(CentringTranslations, EveryCentringIsRecognisedFromItsPrimitiveBasis) {
  for (Centring centring : {Centring::P, Centring::A, Centring::B, Centring::C, Centring::I, Centring::F,
                            Centring::R}) {
    EXPECT_NEAR(determinant(primitiveFromCentred(centring)), 1.0 / pointsPerCell(centring), 1e-12)
        << letterOf(centring);
    const IntegerMatrix3 basis = conventionalInPrimitiveTerms(centring);
    EXPECT_EQ(determinant(basis), pointsPerCell(centring));
    EXPECT_EQ(centringOfBasis(basis), centring) << letterOf(centring);
  }
}

TEST(CentringTranslations, CellsWithoutAStandardCentringAreNotNamed) {
  const IntegerMatrix3 obverse = conventionalInPrimitiveTerms(Centring::R);
  struct Case {
    const char* name;
    IntegerMatrix3 basis;
  };
  const Case cases[] = {
      // A half turn about c turns the obverse setting into the reverse one.
      {"reverse R", {{{-obverse[0][0], -obverse[0][1], -obverse[0][2]},
                      {-obverse[1][0], -obverse[1][1], -obverse[1][2]},
                      obverse[2]}}},
      {"doubled c, points on the c row", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}}},
      {"three points along a face diagonal", {{{1, 1, 0}, {-1, 2, 0}, {0, 0, 1}}}},
      {"left-handed", {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(centringOfBasis(c.basis), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace kavri::verdict
