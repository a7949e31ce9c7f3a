// Reproducible random numbers for simulated scans: uniform, normal and Poisson counts from one seed.
#pragma once

#include <cstdint>

namespace kavri::simulation {

// splitmix64 (Steele, Lea & Flood 2014) as the generator: the same numbers on every
// machine and standard library, which std::poisson_distribution does not promise.
class CountingNoise {
 public:
  explicit CountingNoise(std::uint64_t seed) : state_(seed) {}
  double uniform();  // in (0, 1)
  double normal();   // mean 0, variance 1
  double poisson(double mean);

 private:
  std::uint64_t next();
  std::uint64_t state_;
};

}  // namespace kavri::simulation
