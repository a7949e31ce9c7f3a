// Uniform, normal and Poisson deviates from a splitmix64 sequence.
#include "scan-simulation/counting_noise.h"

#include <cmath>
#include <numbers>

namespace kavri::simulation {

std::uint64_t CountingNoise::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double CountingNoise::uniform() { return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53; }

double CountingNoise::normal() {
  // Box-Muller; one of the pair is thrown away to keep the generator stateless beyond the seed.
  return std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
}

double CountingNoise::poisson(double mean) {
  if (!(mean > 0)) return 0;
  if (mean < 30) {
    // Knuth's product of uniforms; the expected number of steps is mean + 1.
    const double limit = std::exp(-mean);
    double product = uniform();
    int k = 0;
    while (product > limit && k < 1000) {
      product *= uniform();
      ++k;
    }
    return k;
  }
  // Transformed rejection with squeeze, PTRS (Hörmann 1993, Insurance: Math. Econ. 12, 39).
  const double rootMean = std::sqrt(mean), logMean = std::log(mean);
  const double b = 0.931 + 2.53 * rootMean, a = -0.059 + 0.02483 * b;
  const double inverseAlpha = 1.1239 + 1.1328 / (b - 3.4), vr = 0.9277 - 3.6224 / (b - 2);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const double u = uniform() - 0.5, v = uniform(), us = 0.5 - std::fabs(u);
    const double k = std::floor((2 * a / us + b) * u + mean + 0.43);
    if (us >= 0.07 && v <= vr) return k;
    if (k < 0 || (us < 0.013 && v > us)) continue;
    if (std::log(v) + std::log(inverseAlpha) - std::log(a / (us * us) + b) <= -mean + k * logMean - std::lgamma(k + 1))
      return k;
  }
  return std::max(0.0, std::round(mean + rootMean * normal()));
}

}  // namespace kavri::simulation
