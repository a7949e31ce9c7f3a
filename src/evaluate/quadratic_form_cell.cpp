// sin²θ of a reflection and the conversion of a quadratic form to the direct cell.
#include "evaluate/quadratic_form_cell.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/crystal_system.h"

namespace kavri {
namespace {

constexpr float halfPi = 1.570796f;
constexpr float pi = 3.141593f;
// Below this magnitude a cosine is taken as that of a right angle.
constexpr float rightAngleCosine = 0.0005f;

// λ / (2·√A): the edge of a lattice row whose 1/d² is 4·A/λ². A coefficient
// that is not positive describes no row; its edge is reported as 0.
float edgeFromCoefficient(float wavelength, float coefficient) {
  if (coefficient <= 0.0f) return 0.0f;
  return wavelength / (2.0f * std::sqrt(coefficient));
}

// Direct angle from its cosine, as an arctangent: an obtuse angle comes out
// negative (angle − π), which completion turns back into the obtuse angle.
float angleFromCosine(float cosine) {
  if (std::fabs(cosine) - rightAngleCosine < 0.0f) return halfPi;
  return std::atan(std::sqrt(1.0f - cosine * cosine) / cosine);
}

// The conversion returns an obtuse triclinic angle as angle − π; its cosine
// is that of the obtuse angle with the sign reversed.
float cosineOfTrueAngle(float angle) {
  const float cosine = std::cos(angle);
  return angle <= 0.0f ? -cosine : cosine;
}

void monoclinicCell(const QuadraticForm& f, float wavelength, CellParameters& cell) {
  float cosineBetaStar = 0.0f;
  if (f.A11 > 0.0f && f.A33 > 0.0f) cosineBetaStar = f.A13 / (2.0f * std::sqrt(f.A11 * f.A33));
  // |cos β*| >= 1 leaves no cell: the sine is 0 and a and c are reported as 0.
  const float sineSquared = 1.0f - cosineBetaStar * cosineBetaStar;
  const float sineBetaStar = sineSquared > 0.0f ? std::sqrt(sineSquared) : 0.0f;
  if (cosineBetaStar - rightAngleCosine < 0.0f) {
    cell.beta = halfPi;
  } else {
    // β = 180° − β*, between 90° and 180°.
    cell.beta = pi - std::atan(sineBetaStar / cosineBetaStar);
  }
  if (sineBetaStar > 0.0f && f.A11 > 0.0f) {
    cell.a = wavelength / (2.0f * std::sqrt(f.A11) * sineBetaStar);
  } else {
    cell.a = 0.0f;
  }
  cell.b = edgeFromCoefficient(wavelength, f.A22);
  if (sineBetaStar > 0.0f && f.A33 > 0.0f) {
    cell.c = wavelength / (2.0f * std::sqrt(f.A33) * sineBetaStar);
  } else {
    cell.c = 0.0f;
  }
}

// The general cell through the reciprocal cell, with the plausibility limits.
// The angles are not needed for the checks: without them the volume, the
// edges and the status are the same.
int triclinicCell(const QuadraticForm& f, float wavelength, float maxCellEdge, float maxVolume,
                  bool withAngles, CellParameters& cell) {
  const float scale = 4.0f / (wavelength * wavelength);
  if (f.A11 <= 0.0f || f.A22 <= 0.0f || f.A33 <= 0.0f) return 0;
  const float aStar = std::sqrt(scale * f.A11);
  const float bStar = std::sqrt(scale * f.A22);
  const float cStar = std::sqrt(scale * f.A33);

  const float cosAlphaStar = f.A23 / (2.0f * std::sqrt(f.A22 * f.A33));
  if (std::fabs(cosAlphaStar) > 1.0f) return 0;
  const float cosBetaStar = f.A13 / (2.0f * std::sqrt(f.A11 * f.A33));
  if (std::fabs(cosBetaStar) > 1.0f) return 0;
  const float cosGammaStar = f.A12 / (2.0f * std::sqrt(f.A11 * f.A22));

  // Squared volume of the reciprocal cell with unit edges.
  const float gram = 1.0f - cosAlphaStar * cosAlphaStar +
                     2.0f * cosAlphaStar * cosBetaStar * cosGammaStar -
                     cosBetaStar * cosBetaStar - cosGammaStar * cosGammaStar;
  if (gram < 0.0f) return 0;
  const float reciprocalVolume = std::sqrt(gram) * aStar * bStar * cStar;
  cell.volume = 1.0f / reciprocalVolume;
  // Written to fail on a NaN too: coefficients so small that their product
  // underflows give the cosine 0/0, and a cell that is not a number would
  // pass every limit and send the count through a box of 10^9 reflections.
  if (!(cell.volume <= maxVolume)) return 0;

  const float sinAlphaStar = std::sqrt(1.0f - cosAlphaStar * cosAlphaStar);
  const float sinBetaStar = std::sqrt(1.0f - cosBetaStar * cosBetaStar);
  const float sinGammaStar = std::sqrt(1.0f - cosGammaStar * cosGammaStar);

  if (withAngles) {
    // Direct angles from the reciprocal ones (the cosine rules of the reciprocal cell).
    const float cosAlpha =
        (cosBetaStar * cosGammaStar - cosAlphaStar) / (sinBetaStar * sinGammaStar);
    const float cosBeta =
        (cosAlphaStar * cosGammaStar - cosBetaStar) / (sinAlphaStar * sinGammaStar);
    const float cosGamma =
        (cosAlphaStar * cosBetaStar - cosGammaStar) / (sinAlphaStar * sinBetaStar);
    cell.alpha = angleFromCosine(cosAlpha);
    cell.beta = angleFromCosine(cosBeta);
    cell.gamma = angleFromCosine(cosGamma);
  }

  cell.a = bStar * cStar * sinAlphaStar / reciprocalVolume;
  if (!(cell.a <= maxCellEdge)) return 0;
  cell.b = aStar * cStar * sinBetaStar / reciprocalVolume;
  if (!(cell.b <= maxCellEdge)) return 0;
  cell.c = aStar * bStar * sinGammaStar / reciprocalVolume;
  if (!(cell.c <= maxCellEdge)) return 0;
  return 1;
}

}  // namespace

float computeSinSquared(const QuadraticForm& f, int system, int h, int k, int l) {
  return sinSquaredOf(f, system, h, k, l);
}

int cellFromQuadraticForm(const QuadraticForm& f, float wavelength, int system, float maxCellEdge,
                          float maxVolume, CellParameters& cell) {
  switch (system) {
    case tetragonal:
      cell.c = edgeFromCoefficient(wavelength, f.A22);
      cell.a = edgeFromCoefficient(wavelength, f.A11);
      cell.b = cell.a;
      return 1;
    case orthorhombic:
      cell.b = edgeFromCoefficient(wavelength, f.A22);
      cell.c = edgeFromCoefficient(wavelength, f.A33);
      cell.a = edgeFromCoefficient(wavelength, f.A11);
      return 1;
    case hexagonal:
      // A11 = λ²/(3a²) for the hexagonal net.
      cell.a = f.A11 > 0.0f ? wavelength / std::sqrt(3.0f * f.A11) : 0.0f;
      cell.c = edgeFromCoefficient(wavelength, f.A22);
      cell.b = cell.a;
      return 1;
    case monoclinic:
      monoclinicCell(f, wavelength, cell);
      return 1;
    case triclinic:
      return triclinicCell(f, wavelength, maxCellEdge, maxVolume, true, cell);
    default:
      cell.a = edgeFromCoefficient(wavelength, f.A11);
      cell.b = cell.a;
      cell.c = cell.a;
      return 1;
  }
}

int triclinicCellWithoutAngles(const QuadraticForm& form, float wavelength, float maxCellEdge,
                               float maxVolume, CellParameters& cell) {
  return triclinicCell(form, wavelength, maxCellEdge, maxVolume, false, cell);
}

void completeCell(int system, CellParameters& cell) {
  constexpr float rightAngle = 1.5707963f;
  switch (system) {
    case hexagonal:
      cell.alpha = rightAngle;
      cell.beta = rightAngle;
      cell.gamma = 2.0943952f;
      break;
    case monoclinic:
      cell.alpha = rightAngle;
      cell.gamma = rightAngle;
      break;
    case triclinic:
      break;
    default:
      cell.alpha = rightAngle;
      cell.beta = rightAngle;
      cell.gamma = rightAngle;
      break;
  }
  const float cosAlpha = cosineOfTrueAngle(cell.alpha);
  const float cosBeta = cosineOfTrueAngle(cell.beta);
  const float cosGamma = cosineOfTrueAngle(cell.gamma);
  const float gram = 1.0f - cosAlpha * cosAlpha + 2.0f * cosAlpha * cosBeta * cosGamma -
                     cosBeta * cosBeta - cosGamma * cosGamma;
  // Angles that close no cell give a zero volume rather than a NaN.
  cell.volume = cell.a * cell.b * cell.c * std::sqrt(gram > 0.0f ? gram : 0.0f);

  cell.alpha = cell.alpha / radiansPerDegree;
  cell.beta = cell.beta / radiansPerDegree;
  cell.gamma = cell.gamma / radiansPerDegree;
  if (cell.alpha <= 0.0f) cell.alpha += 180.0f;
  if (cell.beta <= 0.0f) cell.beta += 180.0f;
  if (cell.gamma <= 0.0f) cell.gamma += 180.0f;
}

}  // namespace kavri
