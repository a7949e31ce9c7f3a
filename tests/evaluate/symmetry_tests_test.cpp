// Higher metric symmetry found in refined orthorhombic forms.
#include "evaluate/symmetry_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "core/crystal_system.h"

namespace kavri {
namespace {

// Feeds orthorhombic forms to testOrthorhombicSymmetry and checks which higher symmetry it
// reports, with which new coefficients and message. One table covers the equalities and 3:1 ratios
// between coefficients under the absolute tolerance; the other builds forms from cell edges and
// sets the absolute test against the relative one chosen by the second argument. In both, system 0
// stands for no symmetry found.
QuadraticForm orthorhombicForm(float a11, float a22, float a33) {
  QuadraticForm form;
  form.A11 = a11;
  form.A22 = a22;
  form.A33 = a33;
  return form;
}

struct SymmetryCase {
  const char* name;
  float a11, a22, a33;
  int system;  // 0: no test holds
  float newA11, newA22;
  const char* message;
};

TEST(OrthorhombicSymmetry, FirstTestThatHoldsGivesTheNewFormAndSystem) {
  const char* tetragonalText = R"(" Test of tetragonal symmetry")";
  const char* hexagonalText = R"(" Test of hexagonal symmetry")";
  // A tetragonal pair is averaged into A11 and the odd coefficient moves to A22: 0.02 and 0.0201
  // give 0.02005, with 0.005 behind it. A hexagonal ratio averages the larger value with three
  // times the smaller and divides by 3, so 0.03 and 0.01 give 0.06 / 6 = 0.01. The cubic row would
  // also satisfy the A11 and A22 pair, so it proves that cubic is tried first.
  const std::vector<SymmetryCase> cases = {
      {"three equal: cubic", 0.01f, 0.0101f, 0.0099f, cubic, (0.01f + 0.0101f + 0.0099f) / 3.0f, 0.0f,
       R"(" Test of cubic symmetry")"},
      {"A11 and A22 within 0.00015", 0.01f, 0.01012f, 0.02f, tetragonal, 0.01006f, 0.02f, tetragonalText},
      {"A11 and A33", 0.01f, 0.03f, 0.0101f, tetragonal, 0.01005f, 0.03f, tetragonalText},
      {"A22 and A33", 0.005f, 0.02f, 0.0201f, tetragonal, 0.02005f, 0.005f, tetragonalText},
      {"A11 three times A22", 0.03f, 0.01f, 0.05f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"A22 three times A11", 0.01f, 0.03f, 0.05f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"A11 three times A33", 0.03f, 0.05f, 0.01f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"A33 three times A11", 0.01f, 0.05f, 0.03f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"A22 three times A33", 0.05f, 0.03f, 0.01f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"A33 three times A22", 0.05f, 0.01f, 0.03f, hexagonal, (0.03f + 0.03f) * 0.16666667f, 0.05f, hexagonalText},
      {"differences just above the tolerance", 0.01f, 0.0102f, 0.0205f, 0, 0.0f, 0.0f, ""},
  };
  for (const SymmetryCase& c : cases) {
    const SymmetryFinding finding = testOrthorhombicSymmetry(orthorhombicForm(c.a11, c.a22, c.a33));
    // Without a finding the other fields are not examined, so the zeros and the empty message in
    // that row are only fillers.
    if (c.system == 0) {
      EXPECT_EQ(finding.found, 0) << c.name;
      continue;
    }
    ASSERT_EQ(finding.found, 1) << c.name;
    EXPECT_EQ(finding.system, c.system) << c.name;
    // The means may round differently from the expected expressions, hence a comparison within a
    // few float steps.
    EXPECT_FLOAT_EQ(finding.form.A11, c.newA11) << c.name;
    EXPECT_FLOAT_EQ(finding.form.A22, c.newA22) << c.name;
    // The new systems need at most two coefficients, so the third must be cleared and not keep its
    // orthorhombic value.
    EXPECT_EQ(finding.form.A33, 0.0f) << c.name;
    EXPECT_EQ(std::string(finding.message), c.message) << c.name;
  }
}

TEST(OrthorhombicSymmetry, RelativeTestsJudgeEveryCellSizeAlike) {
  // λ²/4a² at Cu Kα1 for a pseudo-tetragonal cell 10.00 × 10.05 × 6 Å: the
  // absolute 0.00015 takes a 0.5 % difference in the edges as equal, the
  // relative test does not; for a small cell both see a real difference.
  const float lambdaSquaredQuarter = 1.5405981f * 1.5405981f / 4.0f;
  const auto coefficient = [&](float edge) { return lambdaSquaredQuarter / (edge * edge); };
  struct Case {
    const char* name;
    float a, b, c;
    int absoluteSystem, relativeSystem;
  };
  // Edges 10.00 and 10.05 give 0.005934 and 0.005875: 0.00006 apart, within 0.00015, but 1 % in
  // relation. Edges 4.00 and 4.02 also differ by 1 %, yet by 0.00037, so both tests refuse them.
  // In the last row b is close to √3 · a, and three times A22 is 0.00727 against 0.00733 for A11.
  const Case cases[] = {
      {"pseudo-tetragonal, large", 10.00f, 10.05f, 6.0f, tetragonal, 0},
      {"tetragonal within a refinement's error", 10.00f, 10.004f, 6.0f, tetragonal, tetragonal},
      {"clearly orthorhombic, small", 4.00f, 4.02f, 6.0f, 0, 0},
      {"pseudo-hexagonal orthohexagonal setting, large", 9.0f, 15.65f, 6.0f, hexagonal, 0},
  };
  for (const Case& k : cases) {
    const QuadraticForm form = orthorhombicForm(coefficient(k.a), coefficient(k.b), coefficient(k.c));
    // Leaving out the second argument selects the absolute tolerance.
    EXPECT_EQ(testOrthorhombicSymmetry(form).system, k.absoluteSystem) << k.name;
    EXPECT_EQ(testOrthorhombicSymmetry(form, 1).system, k.relativeSystem) << k.name;
  }
}

}  // namespace
}  // namespace kavri
