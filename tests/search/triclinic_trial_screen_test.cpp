// The density rule, the adaptive volume limit and the printed angles of the triclinic tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/triclinic_fixture.h"
#include "search/triclinic_trial_screen.h"

namespace kavri {
namespace {

// Checks three helpers of the triclinic search against small numbers worked out by hand. The
// density rule needs only parameters and a volume. The volume limit gathers a count and a sum in
// the context from call to call, so each of its tests starts from a fresh fixture and the number
// of calls matters.
TEST(TriclinicDensity, FirstWindowWhoseLowerBoundIsReachedDecides) {
  RunParameters params;
  params.DENS = 2.5f;
  params.densityZCount = 2;
  // Windows shrink as Z grows: Z=1 [4, 6], Z=2 [1, 1.5].
  params.detMinForZ[1] = 4.0f;
  params.detMaxForZ[1] = 6.0f;
  params.detMinForZ[2] = 1.0f;
  params.detMaxForZ[2] = 1.5f;
  const float detScale = 1.0f;
  struct Case {
    const char* what;
    float determinant;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"inside the first window", 5.0f, true},
      {"above the first window", 8.0f, false},
      {"between the windows: judged by Z=2", 2.0f, false},
      {"inside the second window", 1.25f, true},
      {"below every window", 0.25f, true},
  };
  for (const Case& c : cases) {
    // The rule takes a volume, so each case is turned round: determinant 5 gives V = 0.447, and
    // 1/V² gives 5 again. Rounding cannot change a verdict, as each case lies at least 0.25 from a
    // window's end.
    const float volume = 1.0f / std::sqrt(c.determinant);  // detScale/V² = determinant
    const float determinant = detScale / (volume * volume);
    ASSERT_NEAR(determinant, c.determinant, 1e-5f);
    EXPECT_EQ(passesTriclinicDensity(params, detScale, volume), c.passes) << c.what;
  }
  // With no density given the windows do not apply: 8, rejected above, now passes.
  params.DENS = 0.0f;
  EXPECT_TRUE(passesTriclinicDensity(params, detScale, 1.0f / std::sqrt(8.0f)));
}

TEST(TriclinicAdaptiveLimit, TwentyFifthTrialMovesTheLimitHalfwayToTheMean) {
  testing::TriclinicFixture f;
  f.ctx.state.mode90 = 1;
  f.ctx.state.adaptiveLimit = 1000.0f;
  for (int i = 1; i <= 24; ++i) EXPECT_FALSE(adaptTriclinicVolumeLimit(f.ctx, 400.0f));
  EXPECT_EQ(f.ctx.state.adaptiveLimit, 1000.0f);
  // The mean of the 25 volumes is 400, so the limit becomes (1000 + 400) / 2 = 700. Count and sum
  // then restart from zero.
  EXPECT_TRUE(adaptTriclinicVolumeLimit(f.ctx, 400.0f));
  EXPECT_EQ(f.ctx.state.adaptiveLimit, 700.0f);
  EXPECT_EQ(f.ctx.state.adaptiveCount, 0);
  EXPECT_EQ(f.ctx.state.adaptiveSum, 0.0f);
  EXPECT_EQ(f.longOutput.str(), " New triclinic volume limit=   700. A**3\n");
}

TEST(TriclinicAdaptiveLimit, StaysWithoutTheHalfVolumeModes) {
  testing::TriclinicFixture f;
  f.ctx.state.adaptiveLimit = 1000.0f;
  // Thirty calls go past the 25 that would move the limit; the count of 0 shows that these trials
  // were not even gathered.
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(adaptTriclinicVolumeLimit(f.ctx, 400.0f));
  EXPECT_EQ(f.ctx.state.adaptiveLimit, 1000.0f);
  EXPECT_EQ(f.ctx.state.adaptiveCount, 0);
  EXPECT_EQ(f.longOutput.str(), "");
}

TEST(TriclinicPrintedAngle, ObtuseAnglesComeBackFromTheirNegativeForm) {
  const float rad = 0.0174533f;
  EXPECT_NEAR(printedAngle(80.0f * rad), 80.0f, 1e-3f);
  EXPECT_NEAR(printedAngle(-80.0f * rad), 100.0f, 1e-3f);  // 100° comes out of atan as -80°
  EXPECT_NEAR(printedAngle(1.570796f), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace kavri
