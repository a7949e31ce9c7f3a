// Tests of a refined orthorhombic form for higher metric symmetry.
#include "evaluate/symmetry_tests.h"

#include <cmath>

#include "core/crystal_system.h"
#include "core/search_switches.h"

namespace kavri {

namespace {

// Two coefficients this close in sin²θ units count as equal.
constexpr float symmetryTolerance = 0.00015f;
// Averages two estimates of the smaller coefficient when one is about three times the other: with
// 0.0300 and 0.0101, (0.0300 + 3 · 0.0101) / 6 = 0.01005.
constexpr float oneSixth = 0.16666667f;

bool closeAbsolute(float x, float y) { return std::fabs(x - y) <= symmetryTolerance; }

// The bound grows with the larger magnitude, so the order of the arguments does not matter, and
// two zeros count as close.
bool closeRelative(float x, float y) {
  return std::fabs(x - y) <= relativeSymmetryTolerance * std::fmax(std::fabs(x), std::fabs(y));
}

// The coefficients other than the three diagonal ones carry over from the old form; A33 is cleared
// because the new systems fill at most the first two slots.
SymmetryFinding hit(const QuadraticForm& old, int system, float a11, float a22, const char* message) {
  SymmetryFinding finding;
  finding.found = 1;
  finding.form = old;
  finding.form.A11 = a11;
  finding.form.A22 = a22;
  finding.form.A33 = 0.0f;
  finding.system = system;
  finding.message = message;
  return finding;
}

}  // namespace

SymmetryFinding testOrthorhombicSymmetry(const QuadraticForm& form, int relative) {
  const auto close = relative != 0 ? closeRelative : closeAbsolute;
  const float a11 = form.A11, a22 = form.A22, a33 = form.A33;
  const char* const cubicText = R"(" Test of cubic symmetry")";
  const char* const tetragonalText = R"(" Test of tetragonal symmetry")";
  const char* const hexagonalText = R"(" Test of hexagonal symmetry")";

  // Must come first, since three equal coefficients would also pass the tetragonal tests. a22 and
  // a33 are not compared with each other: 0.01000, 0.01014 and 0.00986 still count as cubic in
  // absolute mode, with mean 0.01000.
  if (close(a11, a22) && close(a11, a33)) return hit(form, cubic, (a11 + a22 + a33) / 3.0f, 0.0f, cubicText);
  // Tetragonal and hexagonal forms keep the l² coefficient in the second slot.
  if (close(a11, a22)) return hit(form, tetragonal, (a11 + a22) / 2.0f, a33, tetragonalText);
  if (close(a11, a33)) return hit(form, tetragonal, (a11 + a33) / 2.0f, a22, tetragonalText);
  if (close(a22, a33)) return hit(form, tetragonal, (a22 + a33) / 2.0f, a11, tetragonalText);
  // The tolerance applies to the tripled value, so in absolute mode the smaller coefficient may be
  // off by only 0.00005. The coefficient outside the pair moves to the second slot.
  if (close(a11, 3.0f * a22)) return hit(form, hexagonal, (a11 + 3.0f * a22) * oneSixth, a33, hexagonalText);
  if (close(a22, 3.0f * a11)) return hit(form, hexagonal, (a22 + 3.0f * a11) * oneSixth, a33, hexagonalText);
  if (close(a11, 3.0f * a33)) return hit(form, hexagonal, (a11 + 3.0f * a33) * oneSixth, a22, hexagonalText);
  if (close(a33, 3.0f * a11)) return hit(form, hexagonal, (a33 + 3.0f * a11) * oneSixth, a22, hexagonalText);
  if (close(a22, 3.0f * a33)) return hit(form, hexagonal, (a22 + 3.0f * a33) * oneSixth, a11, hexagonalText);
  if (close(a33, 3.0f * a22)) return hit(form, hexagonal, (a33 + 3.0f * a22) * oneSixth, a11, hexagonalText);
  return SymmetryFinding{};
}

}  // namespace kavri
