// A search context set up by hand for the triclinic tests: observed lines,
// the settings the triclinic stage reads and the limits the driver derives.
#pragma once

#include "support/test_context.h"
#include "support/test_lines.h"

namespace kavri::testing {

using testing_support::readTwoThetaLines;

struct TriclinicFixture : testing_support::TestContext {
  // The values the data-set reader and the driver leave for a triclinic stage.
  void derive(float volume) {
    RunParameters& p = ctx.params;
    p.VOL = volume;
    const float w3 = p.WAVE * p.WAVE * p.WAVE;
    ctx.state.detScale = w3 * w3 / 64.0f;
    ctx.search.determinantLimit = ctx.state.detScale / (volume * volume);
    ctx.search.scaledSsqtl = static_cast<int>(p.SSQTL * 100000.0f + 0.5f);
    ctx.search.triclinicCountBound = ctx.pattern.sst[p.USE] + p.D1 + p.D2;
    ctx.state.crystalSystem = 6;
  }
};

}  // namespace kavri::testing
