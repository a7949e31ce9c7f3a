// A search context set up by hand for the monoclinic tests: observed lines,
// the settings the monoclinic stage reads and the limits derived from them.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "support/test_context.h"
#include "support/test_lines.h"

namespace kavri::testing {

using testing_support::lowestDistinctLines;
using testing_support::readTwoThetaLines;

struct MonoclinicFixture : testing_support::TestContext {
  // The derived values as the data-set reader and the driver leave them.
  void derive(float volume, int mono) {
    RunParameters& p = ctx.params;
    ObservedPattern& pattern = ctx.pattern;
    for (int i = 1; i <= p.USE; ++i) {
      pattern.sstScaled[i] = static_cast<int>(100000.0f * pattern.sst[i] + 0.5f);
    }
    pattern.sstScaledLimit = pattern.sstScaled[p.USE] + 60;
    p.MONO = mono;
    const float c = std::cos(static_cast<float>(mono) * 0.0174533f);
    p.monoBetaLimit = 4.0f * c * c;
    p.d1Scaled = static_cast<int>(p.D1 * 100000.0f + 0.5f);
    p.d2Scaled = static_cast<int>(p.D2 * 100000.0f + 0.5f);
    p.minCoefficient = p.WAVE * p.WAVE / (p.CEM * p.CEM * 4.0f);
    p.minCoefficientSaved = p.minCoefficient;
    p.VOL = volume;
    const float w3 = p.WAVE * p.WAVE * p.WAVE;
    ctx.state.detScale = w3 * w3 / 64.0f;
    ctx.search.determinantLimit = ctx.state.detScale / (volume * volume);
    ctx.search.scaledSsqtl = static_cast<int>(p.SSQTL * 100000.0f + 0.5f);
  }

  // Cell volume of a stored monoclinic trial, from its determinant values(5).
  float trialVolume(int entry) const {
    return std::sqrt(ctx.state.detScale / ctx.search.trials.entries[entry].values[5]);
  }
};

// readTwoThetaLines under the name the monoclinic tests know it by.
inline std::vector<float> readTwoThetaPattern(const std::string& path) {
  return readTwoThetaLines(path);
}

// sin²θ of (h k l) for a monoclinic cell (b unique), edges in Å, β in degrees.
inline float monoclinicSst(float a, float b, float c, float betaDegrees, float wave, int h, int k,
                           int l) {
  const float beta = betaDegrees * 0.0174533f;
  const float s2 = std::sin(beta) * std::sin(beta);
  const float quarter = wave * wave / 4.0f;
  const float X = quarter / (a * a * s2);
  const float Y = quarter / (b * b);
  const float Z = quarter / (c * c * s2);
  const float U = -2.0f * quarter * std::cos(beta) / (a * c * s2);
  return X * static_cast<float>(h * h) + Y * static_cast<float>(k * k) +
         Z * static_cast<float>(l * l) + U * static_cast<float>(h * l);
}

// The lowest `count` lines of a monoclinic P cell, lines closer than 0.0003
// in sin²θ merged into one.
inline std::vector<float> monoclinicLines(float a, float b, float c, float betaDegrees, float wave,
                                          size_t count) {
  std::vector<float> all;
  for (int h = -6; h <= 6; ++h) {
    for (int k = 0; k <= 6; ++k) {
      for (int l = 0; l <= 6; ++l) {
        if ((h == 0 && k == 0 && l == 0) || (l == 0 && h < 0)) continue;
        all.push_back(monoclinicSst(a, b, c, betaDegrees, wave, h, k, l));
      }
    }
  }
  return lowestDistinctLines(all, count);
}

}  // namespace kavri::testing
