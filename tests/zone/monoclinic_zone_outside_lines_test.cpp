// The monoclinic dominant zone test: a pattern whose lines are all h0l lines
// but one, and the tolerance with which the zones must index lines 4 to 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "search/monoclinic_fixture.h"
#include "zone/monoclinic_dominant_zone.h"

namespace kavri {
namespace {

using testing::MonoclinicFixture;
using testing::monoclinicSst;

constexpr float wave = 1.5405981f;

struct Cell {
  float a, b, c, beta;
};

// Twelve low h0l lines of the cell, then (h k l), which lies above them
// because b is short.
std::vector<float> zoneLinesAndOneMore(const Cell& cell, int h, int k, int l) {
  const int hl[][2] = {{0, 1}, {1, 0}, {-1, 1}, {1, 1}, {0, 2}, {-1, 2},
                       {2, 0}, {-2, 1}, {1, 2}, {2, 1}, {-2, 2}, {0, 3}};
  std::vector<float> sst;
  for (const auto& p : hl) {
    sst.push_back(monoclinicSst(cell.a, cell.b, cell.c, cell.beta, wave, p[0], 0, p[1]));
  }
  std::sort(sst.begin(), sst.end());
  sst.push_back(monoclinicSst(cell.a, cell.b, cell.c, cell.beta, wave, h, k, l));
  return sst;
}

// Lines 7 on hold a single line off the oblique h0l zone, (0 1 0): one line
// is enough for the one coefficient left open, and the zone is completed
// with it to the true cell.
TEST(MonoclinicZoneTest, ObliqueZoneWithOneLineOutsideIsCompletedFromIt) {
  const Cell cell{6.1f, 2.2f, 7.4f, 104.0f};
  MonoclinicFixture f;
  f.setLines(zoneLinesAndOneMore(cell, 0, 1, 0));
  f.derive(2000.0f, 135);
  monoclinicDominantZoneTest(f.ctx);
  EXPECT_GT(f.ctx.state.solutionsZone, 0);
  const TrialTable& trials = f.ctx.search.trials;
  ASSERT_GT(trials.trialCount, 0);
  EXPECT_EQ(trials.entries[1].indexedLines, f.ctx.params.USE);
  const float volume = cell.a * cell.b * cell.c * std::sin(cell.beta * 0.0174533f);
  EXPECT_NEAR(f.trialVolume(1), volume, 1.0f);
}

// With a long b the k² coefficient of the true cell lies below the zone's
// larger coefficient; the oblique treatment skips such a trial, so no listed
// trial from the one line outside the zone, (0 1 3), has the true k² term.
TEST(MonoclinicZoneTest, ObliqueTrialWithTheSmallerKSquaredTermIsSkipped) {
  const Cell cell{6.1f, 12.0f, 7.4f, 104.0f};
  MonoclinicFixture f;
  f.setLines(zoneLinesAndOneMore(cell, 0, 1, 3));
  f.derive(2000.0f, 135);
  f.ctx.params.LIST = 1;
  monoclinicDominantZoneTest(f.ctx);
  f.streams.closeAll();
  const float trueY = wave * wave / (4.0f * cell.b * cell.b);
  std::istringstream console(f.console.str());
  int listed = 0;
  for (std::string line; std::getline(console, line);) {
    const size_t at = line.find("XYZU=");
    if (at == std::string::npos) continue;
    ++listed;
    const float Y = std::stof(line.substr(at + 5 + 10, 10));
    EXPECT_GT(std::fabs(Y - trueY), 0.00001f) << line;
  }
  EXPECT_GT(listed, 0);  // the zone is treated, with other assumed indices
}

// Line 4 measured 0.0003 above its true value, between D1 and D2 off: the
// zones through lines 1 to 3 keep it only when the wider tolerance applies,
// and that is chosen by the observed value against SSQTL.
TEST(MonoclinicZoneTest, LineFourToleranceFollowsTheObservedValue) {
  const float a = 11.0f, b = 3.1f, c = 5.9f, beta = 108.0f;
  std::vector<float> lines = testing::monoclinicLines(a, b, c, beta, wave, 20);
  const float trueValue = lines[3];
  lines[3] = trueValue + 0.0003f;
  ASSERT_LT(lines[3], lines[4]);
  struct Case {
    const char* name;
    float SSQTL;
    bool found;
  };
  const Case cases[] = {
      {"observed above SSQTL, calculated below: D2, kept", trueValue + 0.0001f, true},
      {"observed below SSQTL: D1, dropped", trueValue + 0.0004f, false},
  };
  for (const Case& k : cases) {
    MonoclinicFixture f;
    f.setLines(lines);
    f.ctx.params.SSQTL = k.SSQTL;
    f.derive(1000.0f, 135);
    monoclinicDominantZoneTest(f.ctx);
    EXPECT_EQ(f.ctx.state.solutionsZone > 0, k.found) << k.name;
  }
}

// A very short a axis puts the first seven lines into the 0kl zone, which is
// rectangular; the unique axis b lies in it, so only the zone taken as 0kl
// (not as hk0) completes it to the true cell.
TEST(MonoclinicZoneTest, RectangularZoneIsAlsoTriedAs0kl) {
  const float a = 1.8f, b = 4.1f, c = 5.3f, beta = 100.0f;
  MonoclinicFixture f;
  f.setLines(testing::monoclinicLines(a, b, c, beta, wave, 19));
  f.derive(1000.0f, 135);
  monoclinicDominantZoneTest(f.ctx);
  const TrialTable& trials = f.ctx.search.trials;
  ASSERT_GT(trials.trialCount, 0);
  EXPECT_EQ(trials.entries[1].indexedLines, f.ctx.params.USE);
  EXPECT_NEAR(f.trialVolume(1), a * b * c * std::sin(beta * 0.0174533f), 0.5f);
}

}  // namespace
}  // namespace kavri
