// Observed lines made from a known cell, for the verdict's tests.
#pragma once

#include <cmath>
#include <vector>

#include "verdict/observed_data.h"
#include "verdict/reflection_list.h"

namespace kavri::verdict::testing {

struct PatternRecipe {
  UnitCell cell;
  Centring centring = Centring::P;
  int lines = 20;
  double zero = 0.0;        // added to every 2θ
  double wavelength = 1.5405981;
  // A deterministic ± error of this size on every other line (degrees 2θ).
  double alternatingError = 0.0;
  double displacement = 0.0;  // a sample-displacement shift displacement · cos θ (degrees 2θ)
};

// The first `lines` different positions of the cell, as 2θ data.
inline ObservedData syntheticPattern(const PatternRecipe& recipe) {
  ObservedData data;
  data.wavelength = recipe.wavelength;
  data.unit = input::PositionUnit::twoTheta;
  const Matrix3 reciprocal = reciprocalMetricOf(recipe.cell);
  const std::vector<CalculatedLine> calculated =
      calculatedLines(reciprocal, recipe.centring, qOfTwoTheta(150.0, recipe.wavelength));
  for (std::size_t i = 0; i < calculated.size() && static_cast<int>(i) < recipe.lines; ++i) {
    ObservedLine line;
    line.number = static_cast<int>(i) + 1;
    const double error = (i % 2 == 0 ? 1.0 : -1.0) * recipe.alternatingError;
    const double trueTwoTheta = twoThetaOfQ(calculated[i].q, recipe.wavelength);
    line.twoTheta = trueTwoTheta + recipe.zero + error;
    if (recipe.displacement != 0.0) {
      // The shift at the observed angle, as the fit takes it: solved by a few fixed-point steps.
      double observed = line.twoTheta;
      for (int k = 0; k < 8; ++k) observed = line.twoTheta + recipe.displacement * std::cos(observed * 3.14159265358979323846 / 360.0);
      line.twoTheta = observed;
    }
    line.position = line.twoTheta;
    line.q = qOfTwoTheta(line.twoTheta, recipe.wavelength);
    line.intensity = 100.0;
    data.lines.push_back(line);
  }
  return data;
}

}  // namespace kavri::verdict::testing
