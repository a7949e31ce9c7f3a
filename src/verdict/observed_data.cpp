// The observed lines in the verdict's terms: 2θ and Q = 1/d² in double precision.
#include "verdict/observed_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavri::verdict {
namespace {

// Brings peak positions given in several units to one scale. Each position first becomes sin²θ,
// from which Q and then 2θ are derived, so later steps need not know the input unit. Peaks without
// a usable sin²θ are dropped before the rest are sorted and numbered.
constexpr double degree = std::numbers::pi / 180.0;

// sin²θ of a position in its unit.
double sinSquareOf(double position, input::PositionUnit unit, double wavelength) {
  using input::PositionUnit;
  switch (unit) {
    case PositionUnit::sinSquareTheta:
      return position;
    case PositionUnit::inverseDSquared:
      return position * wavelength * wavelength / 4.0;
    case PositionUnit::theta: {
      const double s = std::sin(position * degree);
      return s * s;
    }
    case PositionUnit::twoTheta: {
      const double s = std::sin(position * degree / 2.0);
      return s * s;
    }
    default:
      // Bragg's law with d as the position: λ = 2 and d = 2 give sin²θ = 4 / 16 = 0.25, so 2θ =
      // 60°.
      return wavelength * wavelength / (4.0 * position * position);
  }
}

}  // namespace

double twoThetaOfQ(double q, double wavelength) {
  const double sine = wavelength * std::sqrt(q) / 2.0;
  // The negated test also catches a NaN q, and a negative q whose root above is already NaN.
  if (!(q > 0.0) || sine > 1.0) return -1.0;
  return 2.0 * std::asin(sine) / degree;
}

double qOfTwoTheta(double twoTheta, double wavelength) {
  const double sine = std::sin(twoTheta * degree / 2.0);
  return 4.0 * sine * sine / (wavelength * wavelength);
}

ObservedData observedDataOf(const input::PeakList& list) {
  ObservedData data;
  data.wavelength = list.wavelength;
  data.unit = list.unit;
  data.onTwoThetaScale = input::isAngleUnit(list.unit) ||
                         (list.unit == input::PositionUnit::dSpacing && list.wavelengthStated);
  for (const input::ObservedPeak& peak : list.peaks) {
    const double sinSquare = sinSquareOf(peak.position, list.unit, list.wavelength);
    // Written so that NaN fails too; a zero d-spacing gives infinity and is dropped here.
    if (!(sinSquare > 0.0 && sinSquare <= 1.0)) continue;
    ObservedLine line;
    line.position = peak.position;
    line.q = 4.0 * sinSquare / (list.wavelength * list.wavelength);
    line.twoTheta = twoThetaOfQ(line.q, list.wavelength);
    line.intensity = peak.intensity;
    data.lines.push_back(line);
  }
  // Q rises with angle at a fixed wavelength, so d-spacings end up in descending order; equal Q
  // keeps the list's order.
  std::stable_sort(data.lines.begin(), data.lines.end(),
                   [](const ObservedLine& x, const ObservedLine& y) { return x.q < y.q; });
  // Numbered only after dropping and sorting, so the numbers have no gaps.
  for (std::size_t i = 0; i < data.lines.size(); ++i) data.lines[i].number = static_cast<int>(i) + 1;
  return data;
}

}  // namespace kavri::verdict
