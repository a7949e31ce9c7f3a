// kavri-simulate-scan: writes a simulated scan (.xy, .xye) and its truth file from a data-set file's lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "scan-simulation/cell_reflections.h"
#include "scan-simulation/pattern_lines.h"
#include "scan-simulation/scan_simulation.h"
#include "scan-simulation/scan_text.h"

namespace {

// Simulates a scan from the lines of a data-set file and writes it with and without sigmas,
// together with the true lines. The pattern is read first because its wavelength sets the
// radiation and its positions set the default range. Options are then applied, the line list is
// extended by linesForScan, and simulateScan turns it into counts. All files share the base name
// given as the second argument.
constexpr const char* usage =
    "usage: kavri-simulate-scan PATTERN.dat OUTBASE [--seed N] [--step DEG] [--from DEG] [--to DEG]\n"
    "                           [--height COUNTS] [--weak N] [--overlap N] [--no-ka2]\n"
    "                           [--cell A B C ALPHA BETA GAMMA CENTRING]\n"
    "writes OUTBASE.xy, OUTBASE.xye and OUTBASE.truth.csv (true Kα1 positions); with --cell the\n"
    "weak lines are reflections of that cell (P, A, B, C, I, F or R), else they fall anywhere\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kavri::simulation;
  if (argc < 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  try {
    const PatternLines pattern = readPatternLines(argv[1]);
    const std::string base = argv[2];
    ScanSettings settings;
    settings.radiation.lambda1 = pattern.wavelength;
    // Negative means "not given"; the limits are then derived from the pattern further down.
    double height = 20000, from = -1, to = -1;
    int weak = 3, overlap = 2;
    bool withCell = false;
    Cell cell{};
    for (int k = 3; k < argc; ++k) {
      const std::string option = argv[k];
      if (option == "--no-ka2") {
        settings.radiation.lambda2 = 0;
        continue;
      }
      if (option == "--cell") {
        // Seven values must follow, so the last one, at k + 7, has to lie below argc.
        if (k + 7 >= argc) throw std::runtime_error("--cell needs a, b, c, alpha, beta, gamma and the centring");
        double* values[] = {&cell.a, &cell.b, &cell.c, &cell.alpha, &cell.beta, &cell.gamma};
        for (double* value : values) *value = std::atof(argv[++k]);
        cell.centring = argv[++k][0];
        withCell = true;
        continue;
      }
      // The options left at this point all take one value, so a single check serves them, and an
      // unknown option in last place is reported as lacking a value.
      if (k + 1 >= argc) throw std::runtime_error(option + " needs a value");
      const double value = std::atof(argv[++k]);
      if (option == "--seed")
        settings.seed = static_cast<unsigned long long>(value);
      else if (option == "--step")
        settings.step = value;
      else if (option == "--from")
        from = value;
      else if (option == "--to")
        to = value;
      else if (option == "--height")
        height = value;
      else if (option == "--weak")
        weak = static_cast<int>(value);
      else if (option == "--overlap")
        overlap = static_cast<int>(value);
      else
        throw std::runtime_error("unknown option " + option);
    }
    // Runs after the options so that --no-ka2 is respected: a lambda2 of 0 stays 0. At 0.7093171 Å
    // this gives 0.713607 Å; from 1 Å upwards the default lambda2 remains.
    if (pattern.wavelength < 1.0 && settings.radiation.lambda2 > 0)
      settings.radiation.lambda2 = pattern.wavelength * 0.713607 / 0.7093171;  // Mo Kα2/Kα1
    std::vector<std::pair<double, double>> given;
    for (const auto& line : pattern.lines) given.emplace_back(line.twoTheta, line.intensity);
    // front() and back() exist because readPatternLines throws on an empty list. They are the
    // first and last rows of the file, taken as its lowest and highest angles: 28.44° and 88.03°
    // give a range of 23° to 94°.
    settings.from = from >= 0 ? from : std::max(5.0, std::floor(given.front().first - 5));
    settings.to = to >= 0 ? to : std::min(150.0, std::ceil(given.back().first + 5));
    // An empty list tells linesForScan to draw the weak positions freely over the range.
    const auto weakPositions = withCell ? reflectionTwoThetas(cell, pattern.wavelength, settings.from, settings.to)
                                        : std::vector<double>{};
    const auto lines = linesForScan(given, settings, height, weak, overlap, weakPositions);
    const auto simulated = simulateScan(lines, settings);
    writeXy(base + ".xy", simulated.scan);
    writeXye(base + ".xye", simulated.scan);
    // Takes the lines from the simulation result, since simulateScan fills in height and FWHM on
    // its own copy and those in lines are still 0.
    writeTruth(base + ".truth.csv", simulated.lines, settings.radiation);
    std::printf("%s: %zu points, %zu lines\n", base.c_str(), simulated.scan.counts.size(), simulated.lines.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kavri-simulate-scan: %s\n", error.what());
    return 1;
  }
  return 0;
}
