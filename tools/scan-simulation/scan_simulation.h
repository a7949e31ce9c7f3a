// Simulated powder scans: pseudo-Voigt lines, Caglioti widths, Kα1/Kα2, a curved background, Poisson noise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "peaks/scan.h"

namespace kavri::simulation {

enum class LineKind { Line, Weak, Overlap };

// One true line: its Kα1 position, integrated Kα1 intensity (counts·degrees) and,
// filled in by the simulation, the Kα1 height and FWHM it got.
struct TrueLine {
  double twoTheta;
  double area;
  LineKind kind = LineKind::Line;
  double height = 0, fwhm = 0;
};

struct ScanSettings {
  double from = 10, to = 90, step = 0.02;
  peaks::Radiation radiation{1.5405981, 1.5444260, 0.5};
  // Widths: FWHM² = U tan²θ + V tanθ + W (deg²), Caglioti, Paoletti & Ricci (1958);
  // the Lorentzian fraction rises linearly with 2θ.
  double u = 0.010, v = -0.006, w = 0.004;
  double etaAtZero = 0.30, etaPerDegree = 0.003;
  // Background: a level, a decay at low angle, an amorphous hump and a slight rise at high angle.
  double backgroundLevel = 120, lowAngleRise = 400, lowAngleDecay = 12;
  double humpHeight = 60, humpCentre = 28, humpWidth = 8, highAngleRise = 40;
  bool poissonNoise = true;
  std::uint64_t seed = 1;
};

struct SimulatedScan {
  peaks::Scan scan;                // sigma filled with sqrt(max(count, 1))
  std::vector<double> background;  // the true background, without noise
  std::vector<TrueLine> lines;     // in increasing 2θ
};

double simulatedFwhm(const ScanSettings& settings, double twoTheta);
double simulatedEta(const ScanSettings& settings, double twoTheta);
double simulatedBackground(const ScanSettings& settings, double twoTheta);
// The Kα2 position of a Kα1 line by the Bragg law; 0 when it would be beyond 180°.
double kAlpha2TwoTheta(const peaks::Radiation& radiation, double twoTheta1);

SimulatedScan simulateScan(std::vector<TrueLine> lines, const ScanSettings& settings);

// Lines of a peak list scaled so that the strongest has Kα1 height strongestHeight,
// plus `weakCount` weak lines (heights 8 to 12 standard deviations of the background)
// in empty stretches and `overlapCount` companions 0.6 to 1.0 FWHM beside strong lines.
// When `weakPositions` is not empty the weak lines are taken from it (the crystal's own
// reflections that the list left out), else they fall anywhere (an impurity's lines).
std::vector<TrueLine> linesForScan(const std::vector<std::pair<double, double>>& positionsAndIntensities,
                                   const ScanSettings& settings, double strongestHeight, int weakCount,
                                   int overlapCount, const std::vector<double>& weakPositions = {});

}  // namespace kavri::simulation
