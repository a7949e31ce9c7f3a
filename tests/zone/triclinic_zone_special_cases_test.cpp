// Completion of a triclinic zone whose first three lines outside it all have
// h = 0 (or all k = 0): a fourth line supplies the mixed term they leave open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "search/triclinic_line_table.h"
#include "search/triclinic_fixture.h"
#include "zone/triclinic_zone_phases.h"

namespace kavri {
namespace {

using testing::TriclinicFixture;

// A triclinic form in sin²θ units whose hk0 zone holds the lowest lines; the
// l = 1 lines start with (0 0 1), then (0 1 1) and (0 -1 1), then (1 0 1)
// and (-1 0 1). Negative mixed terms put the triple with the larger index
// second, as the special cases require.
const QuadraticForm trueForm{0.03f, 0.02f, 0.09f, -0.003f, 0.005f, -0.004f};

float formValue(int h, int k, int l) {
  const QuadraticForm& f = trueForm;
  return f.A11 * static_cast<float>(h * h) + f.A22 * static_cast<float>(k * k) +
         f.A33 * static_cast<float>(l * l) + f.A13 * static_cast<float>(h * l) +
         f.A12 * static_cast<float>(h * k) + f.A23 * static_cast<float>(k * l);
}

// The lines of the form up to 0.2 (one of each Friedel pair, coinciding
// lines merged), leaving out the (0 k 1) lines with k != 0 when asked.
std::vector<float> formLines(bool withoutZeroKOneLines) {
  std::vector<float> all;
  for (int h = -4; h <= 4; ++h) {
    for (int k = -4; k <= 4; ++k) {
      for (int l = 0; l <= 2; ++l) {
        if (l == 0 && (h < 0 || (h == 0 && k <= 0))) continue;
        if (withoutZeroKOneLines && h == 0 && k != 0 && l == 1) continue;
        const float q = formValue(h, k, l);
        if (q <= 0.2f) all.push_back(q);
      }
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<float> lines;
  for (float q : all) {
    if (lines.empty() || q - lines.back() > 0.0003f) lines.push_back(q);
  }
  return lines;
}

// Cell volume of the form: 1/√det of the reciprocal metric, λ²/4 folded out.
float formVolume(float wave) {
  const QuadraticForm& f = trueForm;
  const float s = 4.0f / (wave * wave);
  const float g11 = s * f.A11, g22 = s * f.A22, g33 = s * f.A33;
  const float g12 = s * f.A12 / 2.0f, g13 = s * f.A13 / 2.0f, g23 = s * f.A23 / 2.0f;
  const float det = g11 * (g22 * g33 - g23 * g23) - g12 * (g12 * g33 - g23 * g13) +
                    g13 * (g12 * g23 - g22 * g13);
  return 1.0f / std::sqrt(det);
}

TEST(TriclinicZoneCompletion, OpenMixedTermComesFromAFourthLine) {
  struct Case {
    const char* name;
    bool withoutZeroKOneLines;
  };
  const Case cases[] = {
      {"h = 0 case: (0 0 1) (0 1 1) (0 -1 1), A13 from (1 0 1)", false},
      {"k = 0 case: (0 0 1) (1 0 1) (-1 0 1), A23 from an (h k 1) line", true},
  };
  for (const Case& c : cases) {
    TriclinicFixture f;
    f.setLines(formLines(c.withoutZeroKOneLines));
    f.derive(2000.0f);
    f.ctx.state.adaptiveLimit = 2000.0f;  // the zone test sets it on entry
    const TriclinicZoneCandidate zone{trueForm.A11, trueForm.A22, trueForm.A12,
                                      4.0f * trueForm.A11 * trueForm.A22 -
                                          trueForm.A12 * trueForm.A12};
    QuadraticForm form;
    TriclinicZoneScreening screening{triclinicLineTableOf(f.ctx)};
    completeTriclinicZone(f.ctx, screening, zone, form);
    const TrialTable& trials = f.ctx.search.trials;
    ASSERT_GT(trials.trialCount, 0) << c.name;
    EXPECT_EQ(trials.entries[1].indexedLines, f.ctx.params.USE) << c.name;
    EXPECT_NEAR(trials.entries[1].values[7], formVolume(f.ctx.params.WAVE), 0.5f) << c.name;
  }
}

}  // namespace
}  // namespace kavri
