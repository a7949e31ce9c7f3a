// Each of the 44 reduced forms: its classification and the symmetry of its conventional cell.
#include "reduce/conventional_cell.h"
#include "reduce/reduced_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kavri {
namespace {

using L = LatticeCode;

// What the conventional metric of a lattice must look like.
enum class Shape { cubic, tetragonal, hexagonal, orthorhombic, monoclinic, triclinic };

// One row gives the form number and lattice code to expect, then the type and metric handed to the
// classifier. D, E and F stand for the products b·c, a·c and a·b. Rows of type 1 have all three
// positive, rows of type 2 have them zero or negative, and a new row must keep to that. In form
// 12, A = B = 16 and F = -8 give a cosine of -8/16, an angle of 120 degrees.
struct FormCase {
  int form;
  L code;
  int type;
  float A, B, C, D, E, F;
};

// Generic values on the boundaries of each form: A = B = C = 16; A = B = 16 < C = 36;
// A = 16 < B = C = 25; A = 16 < B = 25 < C = 36.
const FormCase formCases[] = {
    {1, L::cF, 1, 16, 16, 16, 8, 8, 8},
    {2, L::hR, 1, 16, 16, 16, 5, 5, 5},
    {3, L::cP, 2, 16, 16, 16, 0, 0, 0},
    {4, L::hR, 2, 16, 16, 16, -5, -5, -5},
    {5, L::cI, 2, 16, 16, 16, -16.0f / 3.0f, -16.0f / 3.0f, -16.0f / 3.0f},
    {6, L::tI, 2, 16, 16, 16, -6.5f, -6.5f, -3},
    {7, L::tI, 2, 16, 16, 16, -3, -6.5f, -6.5f},
    {8, L::oI, 2, 16, 16, 16, -5, -7, -4},
    {9, L::hR, 1, 16, 16, 36, 8, 8, 8},
    {10, L::mC, 1, 16, 16, 36, 5, 5, 3},
    {11, L::tP, 2, 16, 16, 36, 0, 0, 0},
    {12, L::hP, 2, 16, 16, 36, 0, 0, -8},
    {13, L::oC, 2, 16, 16, 36, 0, 0, -3},
    {14, L::mC, 2, 16, 16, 36, -5, -5, -3},
    {15, L::tI, 2, 16, 16, 36, -8, -8, 0},
    {16, L::oF, 2, 16, 16, 36, -6, -6, -4},
    {17, L::mC, 2, 16, 16, 36, -5, -7, -4},
    {18, L::tI, 1, 16, 25, 25, 4, 8, 8},
    {19, L::oI, 1, 16, 25, 25, 5, 8, 8},
    {20, L::mC, 1, 16, 25, 25, 5, 3, 3},
    {21, L::tP, 2, 16, 25, 25, 0, 0, 0},
    {22, L::hP, 2, 16, 25, 25, -12.5f, 0, 0},
    {23, L::oC, 2, 16, 25, 25, -5, 0, 0},
    {24, L::hR, 2, 16, 25, 25, -(25 - 16.0f / 3.0f) / 2, -16.0f / 3.0f, -16.0f / 3.0f},
    {25, L::mC, 2, 16, 25, 25, -5, -3, -3},
    {26, L::oF, 1, 16, 25, 36, 4, 8, 8},
    {27, L::mC, 1, 16, 25, 36, 5, 8, 8},
    {28, L::mC, 1, 16, 25, 36, 3, 8, 6},
    {29, L::mC, 1, 16, 25, 36, 3, 6, 8},
    {30, L::mC, 1, 16, 25, 36, 12.5f, 3, 6},
    {31, L::aP, 1, 16, 25, 36, 5, 4, 3},
    {32, L::oP, 2, 16, 25, 36, 0, 0, 0},
    {33, L::mP, 2, 16, 25, 36, 0, -5, 0},
    {34, L::mP, 2, 16, 25, 36, 0, 0, -3},
    {35, L::mP, 2, 16, 25, 36, -5, 0, 0},
    {36, L::oC, 2, 16, 25, 36, 0, -8, 0},
    {37, L::mC, 2, 16, 25, 36, -5, -8, 0},
    {38, L::oC, 2, 16, 25, 36, 0, 0, -8},
    {39, L::mC, 2, 16, 25, 36, -5, 0, -8},
    {40, L::oC, 2, 16, 25, 36, -12.5f, 0, 0},
    {41, L::mC, 2, 16, 25, 36, -12.5f, -5, 0},
    {42, L::oI, 2, 16, 25, 36, -12.5f, -8, 0},
    {43, L::mC, 2, 16, 25, 36, -(25 - 0.08f) / 2, -(16 - 0.08f) / 2, -0.08f},
    {43, L::mC, 2, 16, 25, 36, -(25 - 6.0f) / 2, -(16 - 6.0f) / 2, -6.0f},
    {44, L::aP, 2, 16, 25, 36, -5, -4, -3},
    {44, L::aP, 2, 16, 25, 36, -5, -4, 0},  // F = 0: only the second list is tried
};

Shape shapeOf(L code) {
  switch (code) {
    case L::cF: case L::cI: case L::cP: return Shape::cubic;
    case L::tI: case L::tP: return Shape::tetragonal;
    case L::hR: case L::hP: return Shape::hexagonal;  // R in its hexagonal axes
    case L::oF: case L::oI: case L::oC: case L::oP: return Shape::orthorhombic;
    case L::mC: case L::mP: return Shape::monoclinic;
    // The code aP ends here, and so would a code left out of the cases above, which would then
    // pass without a check of its metric.
    default: return Shape::triclinic;
  }
}

// Lattice points per conventional cell.
int centringMultiplicity(L code) {
  // The 3 for hR holds for hexagonal axes, the same choice as in shapeOf; codes that are not
  // listed count as primitive.
  switch (code) {
    case L::cF: case L::oF: return 4;
    case L::hR: return 3;
    case L::cI: case L::tI: case L::oI: case L::oC: case L::mC: return 2;
    default: return 1;
  }
}

// The sign is kept and turns negative when the new axes change handedness, so the caller compares
// the absolute value.
int determinant(const AxisMatrix& M) {
  return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
         M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
         M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
}

// The tolerance is absolute and leaves room for float rounding in values such as -16/3; a NaN on
// either side gives false.
bool near(float x, float y) { return std::fabs(x - y) <= 0.01f; }

// Each true comparison adds 1, so 3 means that all the angles are right angles.
int zeroProducts(const DirectMetric& m) {
  return near(m.D, 0.0f) + near(m.E, 0.0f) + near(m.F, 0.0f);
}

TEST(ReducedForms, EveryFormIsRecognisedAndGivesItsConventionalCell) {
  for (const FormCase& k : formCases) {
    SCOPED_TRACE(testing::Message() << "form " << k.form);
    DirectMetric g;
    g.A = k.A, g.B = k.B, g.C = k.C, g.D = k.D, g.E = k.E, g.F = k.F;
    // The tolerance of 0.05 bears on the first row of form 43: F = -0.08 must still count as
    // different from zero, although D = -12.46 is only 0.04 away from -B/2.
    const ReducedForm form = classifyReducedForm(g, k.type, 0.05f);
    EXPECT_EQ(form.number, k.form);
    EXPECT_EQ(form.code, k.code);

    // The matrix is looked up by the expected form, so a wrong classification does not also upset
    // the checks of the cell.
    const AxisMatrix& M = conventionalMatrix(k.form);
    // The determinant is the ratio of the conventional volume to the reduced one, hence 4 for the
    // face-centred form 1.
    EXPECT_EQ(std::abs(determinant(M)), centringMultiplicity(k.code));
    DirectMetric x = transformMetric(g, M);
    // This runs for every form and before the shape is checked, so it has to leave the other
    // lattices in their proper shape too.
    adjustMonoclinicSetting(k.form, x);
    switch (shapeOf(k.code)) {
      case Shape::cubic:
        // Form 1 starts from A = 16 and products of 8 and must end as a cube with A = B = C = 32.
        EXPECT_TRUE(near(x.A, x.B) && near(x.B, x.C) && zeroProducts(x) == 3);
        break;
      case Shape::tetragonal:
        EXPECT_TRUE(near(x.A, x.B) && zeroProducts(x) == 3);
        break;
      case Shape::hexagonal:
        // The absolute value accepts both 60 and 120 degrees between a and b.
        EXPECT_TRUE(near(x.A, x.B) && near(x.D, 0) && near(x.E, 0) && near(std::fabs(x.F), x.A / 2));
        break;
      case Shape::orthorhombic:
        EXPECT_EQ(zeroProducts(x), 3);
        break;
      case Shape::monoclinic:
        // E is left free because it carries the oblique angle between a and c.
        EXPECT_TRUE(near(x.D, 0) && near(x.F, 0)) << "b unique: " << x.D << " " << x.E << " " << x.F;
        break;
      case Shape::triclinic:
        break;
    }
  }
}

}  // namespace
}  // namespace kavri
