// Building a simulated scan point by point from its true lines, background and counting noise.
#include "scan-simulation/scan_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scan-simulation/counting_noise.h"

namespace kavri::simulation {

namespace {

// Makes a simulated scan in two stages. linesForScan scales the given lines and adds close
// companions and weak lines; simulateScan then sums all profiles over the background at each point
// and draws the counts. Both use the same width and shape functions, so an area worked out from a
// wanted height in the first stage gives that height back in the second. The random draws depend
// only on the seed and the inputs, so a scan can be repeated.
constexpr double degree = std::numbers::pi / 180;

// Area-normalised pseudo-Voigt, written out here independently of the peak search's own.
double pseudoVoigt(double x, double fwhm, double eta) {
  // The Gaussian and Lorentzian parts each have unit area, so any mix of them has too and a line's
  // area does not depend on eta.
  const double g =
      2 * std::sqrt(std::log(2.0) / std::numbers::pi) / fwhm * std::exp(-4 * std::log(2.0) * x * x / (fwhm * fwhm));
  const double l = 2 / (std::numbers::pi * fwhm) / (1 + 4 * x * x / (fwhm * fwhm));
  return eta * l + (1 - eta) * g;
}

// Converts both ways: height is area times this, and area is height divided by this. A pure
// Gaussian of FWHM 0.1° gives about 9.39.
double heightPerArea(double fwhm, double eta) { return pseudoVoigt(0, fwhm, eta); }

}  // namespace

double simulatedFwhm(const ScanSettings& s, double twoTheta) {
  const double t = std::tan(twoTheta / 2 * degree);
  // The floor keeps the FWHM at 0.001° or more, since the polynomial can reach zero or below and
  // the profile divides by the width.
  return std::sqrt(std::max(1e-6, s.u * t * t + s.v * t + s.w));
}

double simulatedEta(const ScanSettings& s, double twoTheta) {
  return std::clamp(s.etaAtZero + s.etaPerDegree * twoTheta, 0.0, 1.0);
}

double simulatedBackground(const ScanSettings& s, double twoTheta) {
  // humpWidth is the distance from the centre at which the hump has fallen to 1/e. highAngleRise
  // is the amount added at 100°, so a rise of 40 adds 10 at 50°.
  const double hump = (twoTheta - s.humpCentre) / s.humpWidth;
  const double high = twoTheta / 100;
  return s.backgroundLevel + s.lowAngleRise * std::exp(-twoTheta / s.lowAngleDecay) +
         s.humpHeight * std::exp(-hump * hump) + s.highAngleRise * high * high;
}

double kAlpha2TwoTheta(const peaks::Radiation& r, double twoTheta1) {
  // A lambda2 of 0 switches the second line off; callers take a result of 0 as "no Kα2".
  if (!(r.lambda2 > 0) || !(r.lambda1 > 0)) return 0;
  const double sine = r.lambda2 / r.lambda1 * std::sin(twoTheta1 / 2 * degree);
  return sine < 1 ? 2 * std::asin(sine) / degree : 0;
}

SimulatedScan simulateScan(std::vector<TrueLine> lines, const ScanSettings& s) {
  std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.twoTheta < b.twoTheta; });
  SimulatedScan result;
  // The small addition stops a quotient such as 3999.9999999999 from losing the last point; 10 to
  // 90 in steps of 0.02 gives 4001 points, both ends included.
  const int count = static_cast<int>(std::floor((s.to - s.from) / s.step + 1e-9)) + 1;
  CountingNoise noise(s.seed);
  // Widths and heights must be set before the point loop, which reads line.fwhm. They are taken at
  // the line's centre and hold for the whole profile.
  for (auto& line : lines) {
    line.fwhm = simulatedFwhm(s, line.twoTheta);
    line.height = line.area * heightPerArea(line.fwhm, simulatedEta(s, line.twoTheta));
  }
  for (int i = 0; i < count; ++i) {
    // Computed from the index, not by repeated addition, so rounding errors do not build up along
    // the scan.
    const double x = s.from + i * s.step;
    const double background = simulatedBackground(s, x);
    double mean = background;
    for (const auto& line : lines) {
      const double eta = simulatedEta(s, line.twoTheta);
      // At 60 FWHM the Lorentzian is down to 1/14401 of its maximum, so cutting there saves work
      // at little cost to the tails.
      if (std::fabs(x - line.twoTheta) < 60 * line.fwhm)
        mean += line.area * pseudoVoigt(x - line.twoTheta, line.fwhm, eta);
      // The Kα2 line borrows the width and eta of its Kα1 line and has ratio21 times its area.
      const double second = kAlpha2TwoTheta(s.radiation, line.twoTheta);
      if (second > 0 && std::fabs(x - second) < 60 * line.fwhm)
        mean += s.radiation.ratio21 * line.area * pseudoVoigt(x - second, line.fwhm, eta);
    }
    const double counts = s.poissonNoise ? noise.poisson(mean) : mean;
    result.scan.twoTheta.push_back(std::round(x * 1e4) / 1e4);
    result.scan.counts.push_back(counts);
    result.scan.sigma.push_back(std::sqrt(std::max(counts, 1.0)));
    result.background.push_back(background);
  }
  result.lines = std::move(lines);
  return result;
}

std::vector<TrueLine> linesForScan(const std::vector<std::pair<double, double>>& given, const ScanSettings& s,
                                   double strongestHeight, int weakCount, int overlapCount,
                                   const std::vector<double>& weakPositions) {
  std::vector<TrueLine> lines;
  double strongest = 0;
  // Taken over all given lines, also those outside the range, so the scale does not change with
  // from and to.
  for (auto [position, intensity] : given) strongest = std::max(strongest, intensity);
  for (auto [position, intensity] : given) {
    if (position < s.from + 1 || position > s.to - 1) continue;
    const double fwhm = simulatedFwhm(s, position);
    const double area = strongestHeight * intensity / strongest / heightPerArea(fwhm, simulatedEta(s, position));
    lines.push_back({position, area, LineKind::Line});
  }
  // This start value differs from the one simulateScan uses for the noise.
  CountingNoise choice(s.seed * 7919 + 17);
  // A companion beside each of the strongest lines, at 0.6 to 1.0 of its FWHM.
  std::vector<TrueLine> byArea = lines;
  // Hosts come from a sorted copy, so adding to lines neither invalidates host nor makes a
  // companion a host.
  std::sort(byArea.begin(), byArea.end(), [](auto& a, auto& b) { return a.area > b.area; });
  for (int k = 0; k < overlapCount && k < static_cast<int>(byArea.size()); ++k) {
    const auto& host = byArea[k];
    const double fwhm = simulatedFwhm(s, host.twoTheta);
    const double side = choice.uniform() < 0.5 ? -1 : 1;
    // With a FWHM of 0.1° and a draw of 0.5, the companion sits 0.08° away; its area is 0.3 to 0.6
    // of the host's.
    const double position = host.twoTheta + side * (0.6 + 0.4 * choice.uniform()) * fwhm;
    lines.push_back({position, host.area * (0.3 + 0.3 * choice.uniform()), LineKind::Overlap});
  }
  // Weak lines where nothing else is within 8 FWHM (Kα2 companions included).
  for (int placed = 0, attempt = 0; placed < weakCount && attempt < 2000; ++attempt) {
    // Rejected positions use up attempts too, so a crowded pattern can end with fewer than
    // weakCount weak lines.
    const double position =
        weakPositions.empty()
            ? s.from + 3 + (s.to - s.from - 6) * choice.uniform()
            : weakPositions[std::min(weakPositions.size() - 1,
                                     static_cast<std::size_t>(choice.uniform() * weakPositions.size()))];
    if (position < s.from + 1 || position > s.to - 1) continue;
    const double fwhm = simulatedFwhm(s, position);
    bool clear = true;
    for (const auto& line : lines) {
      const double second = kAlpha2TwoTheta(s.radiation, line.twoTheta);
      const double reach = 8 * std::max(fwhm, simulatedFwhm(s, line.twoTheta));
      // Weak lines already placed are in lines as well, so they keep their distance and a position
      // drawn twice is refused.
      if (std::fabs(line.twoTheta - position) < reach || (second > 0 && std::fabs(second - position) < reach))
        clear = false;
    }
    if (!clear) continue;
    // Poisson deviation of the background: at 400 counts it is 20, which makes the height 160 to
    // 240.
    const double sigma = std::sqrt(simulatedBackground(s, position));
    const double height = (8 + 4 * choice.uniform()) * sigma;
    lines.push_back({position, height / heightPerArea(fwhm, simulatedEta(s, position)), LineKind::Weak});
    ++placed;
  }
  std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.twoTheta < b.twoTheta; });
  return lines;
}

}  // namespace kavri::simulation
