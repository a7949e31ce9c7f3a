// A search context set up by hand for the triclinic tests: observed lines,
// the settings the triclinic stage reads and the limits the driver derives.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/context.h"

namespace kavri::testing {

struct TriclinicFixture {
  std::istringstream keyboard;
  std::ostringstream console, longOutput, condensed;
  ReportStreams streams{keyboard, console};
  Context ctx{streams};

  TriclinicFixture() {
    streams.attachLongOutput(longOutput);
    streams.attachCondensed(condensed);
  }

  // Lines as sin²θ (ascending); USE and IQ as the defaults give them.
  void setLines(const std::vector<float>& sst) {
    ObservedPattern& pattern = ctx.pattern;
    pattern.lineCount = static_cast<int>(sst.size());
    for (int i = 1; i <= pattern.lineCount; ++i) pattern.sst[i] = sst[static_cast<size_t>(i - 1)];
    ctx.params.USE = pattern.lineCount < 19 ? pattern.lineCount : 19;
    ctx.params.IQ = ctx.params.USE - 3;
  }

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

  std::string consoleText() {
    streams.closeAll();
    return console.str();
  }
};

// The 2θ values of a bundled pattern file, converted to sin²θ.
inline std::vector<float> readTwoThetaLines(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // title
  std::vector<float> sst;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    float twoTheta = 0.0f;
    if (!(fields >> twoTheta) || twoTheta <= 0.0f) break;
    const float s = std::sin(twoTheta * 0.5f * 0.0174533f);
    sst.push_back(s * s);
  }
  return sst;
}

}  // namespace kavri::testing
