// The 44 reduced forms of International Tables A, Table 9.2.5.1, and the
// Bravais lattice of the metric symmetry each one implies.
#include "reduce/reduced_form.h"

#include <cmath>

namespace kavri {

namespace {

// The metric with the tolerance, so that each row of the table reads like the book.
struct FormTests {
  float A, B, C, D, E, F;    // signed products
  float aD, aE, aF;          // their magnitudes
  float t;

  bool near(float x, float y) const { return std::fabs(x - y) <= t; }
  bool zero(float x) const { return std::fabs(x) <= t; }
  // Holds for every x that is not above t/2.
  bool nonPositive(float x) const { return near(x, -std::fabs(x)); }
};

using L = LatticeCode;

// Each group returns the form number (0 when no row holds) and sets the code.
int equalEdges(const FormTests& f, bool typeOne, L& code) {
  if (typeOne) {
    if (f.near(f.D, f.A / 2.0f) && f.near(f.E, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::cF;
      return 1;
    }
    if (f.near(f.E, f.D) && f.near(f.F, f.D)) {
      code = L::hR;
      return 2;
    }
  }
  if (f.aD + f.aE + f.aF <= f.t) {
    code = L::cP;
    return 3;
  }
  if (f.near(f.D, -f.A / 3.0f) && f.near(f.E, -f.A / 3.0f) && f.near(f.F, -f.A / 3.0f)) {
    code = L::cI;
    return 5;
  }
  if (f.near(f.aD, f.aE) && f.near(f.aD, f.aF)) {
    code = L::hR;
    return 4;
  }
  if (f.near(f.D, -(f.A - f.aF) / 2.0f) && f.near(f.E, -(f.A - f.aF) / 2.0f)) {
    code = L::tI;
    return 6;
  }
  if (f.nonPositive(f.D) && f.near(f.E, -(f.A - f.aD) / 2.0f) &&
      f.near(f.F, -(f.A - f.aD) / 2.0f)) {
    code = L::tI;
    return 7;
  }
  if (f.zero(f.A - f.aD - f.aE + f.F)) {
    code = L::oI;
    return 8;
  }
  return 0;
}

int firstTwoEqual(const FormTests& f, bool typeOne, L& code) {
  if (typeOne) {
    if (f.near(f.E, f.A / 2.0f) && f.near(f.D, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::hR;
      return 9;
    }
    if (f.near(f.D, f.E)) {
      code = L::mC;
      return 10;
    }
  }
  if (f.aD + f.aE + f.aF <= f.t) {
    code = L::tP;
    return 11;
  }
  if (f.aD + f.aE <= f.t && f.near(f.F, -f.A / 2.0f)) {
    code = L::hP;
    return 12;
  }
  if (f.aD + f.aE <= f.t && f.nonPositive(f.F)) {
    code = L::oC;
    return 13;
  }
  if (f.near(f.D, -f.A / 2.0f) && f.near(f.E, -f.A / 2.0f) && f.zero(f.F)) {
    code = L::tI;
    return 15;
  }
  if (f.zero(f.A - 2.0f * f.aD + f.F) && f.near(f.E, -f.aD)) {
    code = L::oF;
    return 16;
  }
  if (f.near(f.E, -f.aD) && f.nonPositive(f.F)) {
    code = L::mC;
    return 14;
  }
  if (f.zero(f.A - f.aD - f.aE + f.F) && f.nonPositive(f.D)) {
    code = L::mC;
    return 17;
  }
  return 0;
}

int lastTwoEqual(const FormTests& f, bool typeOne, L& code) {
  if (typeOne) {
    if (f.near(f.D, f.A / 4.0f) && f.near(f.E, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::tI;
      return 18;
    }
    if (f.near(f.E, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::oI;
      return 19;
    }
    if (f.near(f.aE, f.aF)) {
      code = L::mC;
      return 20;
    }
  }
  if (f.aD + f.aE + f.aF <= f.t) {
    code = L::tP;
    return 21;
  }
  if (f.aE + f.aF <= f.t && f.near(f.D, -f.B / 2.0f)) {
    code = L::hP;
    return 22;
  }
  if (f.nonPositive(f.D) && f.aE + f.aF == 0.0f) {
    code = L::oC;
    return 23;
  }
  if (f.near(f.D, -(f.B - f.A / 3.0f) / 2.0f) && f.near(f.E, -f.A / 3.0f) &&
      f.near(f.F, -f.A / 3.0f)) {
    code = L::hR;
    return 24;
  }
  if (f.near(f.F, -f.aE)) {
    code = L::mC;
    return 25;
  }
  return 0;
}

// The last group always gives a form: without special relations the lattice is triclinic.
int allDifferent(const FormTests& f, bool typeOne, L& code) {
  if (typeOne) {
    if (f.near(f.D, f.A / 4.0f) && f.near(f.E, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::oF;
      return 26;
    }
    if (f.near(f.E, f.A / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::mC;
      return 27;
    }
    if (f.near(f.D, f.F / 2.0f) && f.near(f.E, f.A / 2.0f)) {
      code = L::mC;
      return 28;
    }
    if (f.near(f.D, f.E / 2.0f) && f.near(f.F, f.A / 2.0f)) {
      code = L::mC;
      return 29;
    }
    if (f.near(f.D, f.B / 2.0f) && f.near(f.E, f.F / 2.0f)) {
      code = L::mC;
      return 30;
    }
    code = L::aP;
    return 31;
  }
  if (f.aF > f.t) {
    if (f.near(f.F, -f.A / 2.0f) && f.aD + f.aE <= f.t) {
      code = L::oC;
      return 38;
    }
    if (f.nonPositive(f.F) && f.aD + f.aE <= f.t) {
      code = L::mP;
      return 34;
    }
    if (f.nonPositive(f.D) && f.near(f.F, -f.A / 2.0f) && f.zero(f.E)) {
      code = L::mC;
      return 39;
    }
    // 2|D+E+F| = A+B and |2D+F| = B, the two conditions of the form; a third
    // test of F against −|F|/2 would hold only for F near 0 and leave mC
    // lattices in this setting as 44, aP.
    if (f.near(f.D, -(f.B - f.aF) / 2.0f) && f.near(f.E, -(f.A - f.aF) / 2.0f)) {
      code = L::mC;
      return 43;
    }
    if (f.nonPositive(f.D) && f.nonPositive(f.E) && f.nonPositive(f.F)) {
      code = L::aP;
      return 44;
    }
  }
  if (f.zero(f.D) && f.zero(f.E)) {
    code = L::oP;
    return 32;
  }
  if (f.near(f.D, -f.B / 2.0f) && f.zero(f.E)) {
    code = L::oC;
    return 40;
  }
  if (f.nonPositive(f.D) && f.zero(f.E)) {
    code = L::mP;
    return 35;
  }
  if (f.near(f.E, -f.A / 2.0f) && f.zero(f.D)) {
    code = L::oC;
    return 36;
  }
  if (f.nonPositive(f.E) && f.zero(f.D)) {
    code = L::mP;
    return 33;
  }
  if (f.near(f.D, -f.B / 2.0f) && f.near(f.E, -f.A / 2.0f)) {
    code = L::oI;
    return 42;
  }
  if (f.near(f.D, -f.B / 2.0f) && f.nonPositive(f.E)) {
    code = L::mC;
    return 41;
  }
  if (f.nonPositive(f.D) && f.near(f.E, -f.A / 2.0f)) {
    code = L::mC;
    return 37;
  }
  code = L::aP;
  return 44;
}

}  // namespace

ReducedForm classifyReducedForm(const DirectMetric& m, int type, float tolerance) {
  const FormTests f = {m.A, m.B, m.C, m.D, m.E, m.F,
                       std::fabs(m.D), std::fabs(m.E), std::fabs(m.F), tolerance};
  const bool typeOne = type != noneAboveZero;
  const bool firstEqual = m.B - m.A <= tolerance;
  int group;  // 0 A=B=C, 1 A=B<C, 2 A<B=C, 3 A<B<C
  if (firstEqual) {
    group = m.C - m.A <= tolerance ? 0 : 1;
  } else {
    group = m.C - m.B <= tolerance ? 2 : 3;
  }

  // A group in which no row holds hands the metric on to the next one.
  using GroupTests = int (*)(const FormTests&, bool, L&);
  constexpr GroupTests groups[4] = {equalEdges, firstTwoEqual, lastTwoEqual, allDifferent};
  ReducedForm form;
  for (; group < 4; ++group) {
    const int number = groups[group](f, typeOne, form.code);
    if (number != 0) {
      form.number = number;
      return form;
    }
  }
  return form;
}

}  // namespace kavri
