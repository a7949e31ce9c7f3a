// The simulation's counting noise: Poisson deviates with the right mean and variance at low and high counts.
#include "scan-simulation/counting_noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavri::simulation {
namespace {

class PoissonNoise : public ::testing::TestWithParam<double> {};

TEST_P(PoissonNoise, HasMeanAndVarianceOfItsCount) {
  const double mean = GetParam();
  CountingNoise noise(2024);
  constexpr int draws = 200000;
  double sum = 0, square = 0;
  for (int i = 0; i < draws; ++i) {
    const double k = noise.poisson(mean);
    ASSERT_GE(k, 0);
    ASSERT_EQ(k, std::floor(k));
    sum += k;
    square += k * k;
  }
  const double sampleMean = sum / draws, variance = square / draws - sampleMean * sampleMean;
  // Five standard errors of the mean, and of the variance (√(2/n)·σ² plus the fourth cumulant).
  EXPECT_NEAR(sampleMean, mean, 5 * std::sqrt(mean / draws));
  EXPECT_NEAR(variance, mean, 5 * std::sqrt((2 * mean * mean + mean) / draws));
}

// Below and above the switch from Knuth's method to transformed rejection at 30.
INSTANTIATE_TEST_SUITE_P(Counts, PoissonNoise, ::testing::Values(0.5, 5.0, 29.0, 31.0, 200.0, 20000.0));

TEST(CountingNoise, SameSeedSameNumbers) {
  CountingNoise a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.poisson(150), b.poisson(150));
}

}  // namespace
}  // namespace kavri::simulation
