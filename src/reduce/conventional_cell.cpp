// The conventional cell of a reduced form: the axis change from the reduced
// cell to the cell of its metric symmetry (International Tables A, Table 9.2.5.1).
#include "reduce/conventional_cell.h"

#include <cmath>
#include <utility>

namespace kavri {

namespace {

// Holds the axis changes that lead from a reduced cell to its conventional one, and the final
// reordering of axes. conventionalMatrix looks up the rows for a form, adjustMonoclinicSetting
// reworks the metric of three monoclinic forms in place, and permuteConventional returns a metric
// with its axes in the final order. The matrices act through transformMetric, whose rows are the
// new axes in terms of the old.
constexpr int formCount = 44;

// Slot 0 unused.
constexpr AxisMatrix formMatrices[formCount + 1] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{1, -1, 1}, {1, 1, -1}, {-1, 1, 1}},      // 1
    {{1, -1, 0}, {-1, 0, 1}, {-1, -1, -1}},    // 2
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 3
    {{1, -1, 0}, {-1, 0, 1}, {-1, -1, -1}},    // 4
    {{1, 0, 1}, {1, 1, 0}, {0, 1, 1}},         // 5
    {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}},         // 6
    {{1, 0, 1}, {1, 1, 0}, {0, 1, 1}},         // 7
    {{-1, -1, 0}, {-1, 0, -1}, {0, -1, -1}},   // 8
    {{1, 0, 0}, {-1, 1, 0}, {-1, -1, 3}},      // 9
    {{1, 1, 0}, {1, -1, 0}, {0, 0, -1}},       // 10
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 11
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 12
    {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}},        // 13
    {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}},        // 14
    {{1, 0, 0}, {0, 1, 0}, {1, 1, 2}},         // 15
    {{-1, -1, 0}, {1, -1, 0}, {1, 1, 2}},      // 16
    {{-1, 0, -1}, {-1, -1, 0}, {0, 1, 1}},     // 17
    {{0, -1, 1}, {1, -1, -1}, {1, 0, 0}},      // 18
    {{-1, 0, 0}, {0, -1, 1}, {-1, 1, 1}},      // 19
    {{0, 1, 1}, {0, 1, -1}, {-1, 0, 0}},       // 20
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},         // 21
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},         // 22
    {{0, 1, 1}, {0, -1, 1}, {1, 0, 0}},        // 23
    {{1, 2, 1}, {0, -1, 1}, {1, 0, 0}},        // 24
    {{0, 1, 1}, {0, -1, 1}, {1, 0, 0}},        // 25
    {{1, 0, 0}, {-1, 2, 0}, {-1, 0, 2}},       // 26
    {{0, -1, 1}, {-1, 0, 0}, {1, -1, -1}},     // 27
    {{-1, 0, 0}, {-1, 0, 2}, {0, 1, 0}},       // 28
    {{1, 0, 0}, {1, -2, 0}, {0, 0, -1}},       // 29
    {{0, 1, 0}, {0, 1, -2}, {-1, 0, 0}},       // 30
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 31
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 32
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 33
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},      // 34
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}},      // 35
    {{1, 0, 0}, {-1, 0, -2}, {0, 1, 0}},       // 36
    {{1, 0, 2}, {1, 0, 0}, {0, 1, 0}},         // 37
    {{-1, 0, 0}, {1, 2, 0}, {0, 0, -1}},       // 38
    {{-1, -2, 0}, {-1, 0, 0}, {0, 0, -1}},     // 39
    {{0, -1, 0}, {0, 1, 2}, {-1, 0, 0}},       // 40
    {{0, -1, -2}, {0, -1, 0}, {-1, 0, 0}},     // 41
    {{-1, 0, 0}, {0, -1, 0}, {1, 1, 2}},       // 42
    {{-1, 0, 0}, {-1, -1, -2}, {0, -1, 0}},    // 43
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},         // 44
};

// The new axes are −b, −c, a: two of the three products change sign, while the type two order b,
// c, a keeps all signs.
constexpr AxisMatrix triclinicTypeOneOrder = {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}};
constexpr AxisMatrix triclinicTypeTwoOrder = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
// The new axes are −c, −b, −a. Products of two reversed axes keep their sign, so E stays as it is
// while A and C change places.
constexpr AxisMatrix monoclinicOrder = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}};
constexpr AxisMatrix orthorhombicOrder = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};

}  // namespace

const AxisMatrix& conventionalMatrix(int formNumber) {
  // Any number outside 1 to 44 is treated as form 44, whose matrix is the identity and leaves the
  // axes alone.
  if (formNumber < 1 || formNumber > formCount) formNumber = formCount;
  return formMatrices[formNumber];
}

void adjustMonoclinicSetting(int formNumber, DirectMetric& m) {
  if (formNumber != 17 && formNumber != 27 && formNumber != 43) return;
  const float absD = std::fabs(m.D), absE = std::fabs(m.E), absF = std::fabs(m.F);
  // True when F is the largest in magnitude; exchanging b and c then moves it into E. swapAB does
  // the same for D by exchanging a and b.
  const bool swapBC = absD > absE ? absD < absF : absE < absF;
  const bool swapAB = absD > absE && absD > absF;
  if (swapBC) {
    std::swap(m.B, m.C);
    std::swap(m.E, m.F);
  } else if (swapAB) {
    std::swap(m.A, m.B);
    std::swap(m.D, m.E);
  }
  // Exchanging a and c swaps D with F but leaves E, so the largest product stays in place.
  if (m.A < m.C) {
    std::swap(m.A, m.C);
    std::swap(m.D, m.F);
  }
  const int s = m.E > 0.0f ? 1 : -1;
  // The sign makes the new A equal to A + C − 2|E| and the new E equal to |E| − C. With A = 30, C
  // = 20 and E = −8, the new a is −a − c, A becomes 34 and E becomes −12.
  const AxisMatrix shear = {{s, 0, -1}, {0, 1, 0}, {0, 0, 1}};
  m = transformMetric(m, shear);
}

DirectMetric permuteConventional(const DirectMetric& metric, LatticeCode code, int type) {
  switch (code) {
    case LatticeCode::aP:
      return transformMetric(metric,
                             type == noneAboveZero ? triclinicTypeTwoOrder : triclinicTypeOneOrder);
    case LatticeCode::mP:
      return transformMetric(metric, monoclinicOrder);
    case LatticeCode::oI:
    case LatticeCode::oF:
    case LatticeCode::oP:
      return transformMetric(metric, orthorhombicOrder);
    default:
      return metric;
  }
}

}  // namespace kavri
