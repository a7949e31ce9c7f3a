// kavri_peak_bench: the time of one peak search (median of repeated runs, one thread).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "peaks/peak_search.h"
#include "scan-simulation/pattern_lines.h"
#include "scan-simulation/scan_simulation.h"
#include "scan-simulation/scan_text.h"

namespace {

// Lines of rutile (2θ for Cu Kα1, relative intensity) up to 140°, rounded: the default scan's
// content when no file is named (for timing, their exact values do not matter).
const std::vector<std::pair<double, double>> rutile = {
    {27.438, 100}, {36.080, 45}, {39.190, 7},  {41.240, 18}, {44.040, 7},  {54.316, 54}, {56.622, 16},
    {62.757, 8},   {64.047, 8},  {69.006, 19}, {69.797, 9},  {72.420, 1},  {76.538, 2},  {79.833, 1},
    {82.338, 4},   {84.248, 3},  {89.550, 6},  {90.705, 3},  {95.256, 6},  {96.006, 5},  {97.177, 2},
    {98.518, 1},   {105.109, 3}, {106.107, 2}, {108.988, 4}, {109.400, 4}, {116.209, 3}, {117.546, 2},
    {120.089, 2},  {122.808, 3}, {123.650, 1}, {131.876, 5}, {136.588, 4}, {140.057, 4}};

}  // namespace

int main(int argc, char** argv) {
  using namespace kavri;
  try {
    // Times a search on one scan, which is simulated or read once before the loop, so none of that
    // preparation enters the figures.
    int runs = 21;
    std::string input;
    peaks::Radiation radiation{1.5405981, 1.5444260, 0.5};
    for (int k = 1; k < argc; ++k) {
      // An option counts only when its values follow it; other arguments are taken as the input
      // name, the last one winning. A run count of 0, or one that atoi cannot read, becomes 1, so
      // the list of times is never empty.
      const std::string option = argv[k];
      if (option == "-n" && k + 1 < argc)
        runs = std::max(1, std::atoi(argv[++k]));
      else if (option == "--wave" && k + 2 < argc) {
        // Two separate statements fix the order: the first value goes to lambda1, the second to
        // lambda2.
        radiation.lambda1 = std::atof(argv[++k]);
        radiation.lambda2 = std::atof(argv[++k]);
      } else
        input = option;
    }
    peaks::Scan scan;
    std::string name;
    if (input.empty() || input.ends_with(".dat")) {
      simulation::ScanSettings settings;
      settings.from = 10;
      settings.step = 0.014;
      // 10 + 9999 × 0.014 = 149.986, so the range reaches past the last built-in line at 140.057.
      settings.to = settings.from + 9999 * settings.step;
      // A copy, because the table is constant and a named .dat file replaces its lines altogether.
      auto given = rutile;
      if (!input.empty()) {
        given.clear();
        for (const auto& line : simulation::readPatternLines(input).lines)
          given.emplace_back(line.twoTheta, line.intensity);
      }
      scan = simulation::simulateScan(simulation::linesForScan(given, settings, 20000, 3, 2), settings).scan;
      name = input.empty() ? "simulated rutile" : "simulated " + input;
    } else {
      scan = simulation::readTextScan(input);
      name = input;
    }
    std::vector<double> milliseconds;
    std::size_t found = 0;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const auto result = peaks::findPeaks(scan, radiation);
      // The clock is read while the result still exists, so freeing it is not timed.
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      found = result.peaks.size();
    }
    // Sorting puts the minimum first and the maximum last. With 21 runs the median is entry 10,
    // the middle one; with 20 it is also entry 10, the upper of the two middle ones.
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%s: %zu points, %zu peaks; peak search median %.2f ms (min %.2f, max %.2f) over %d runs\n",
                name.c_str(), scan.counts.size(), found, milliseconds[milliseconds.size() / 2], milliseconds.front(),
                milliseconds.back(), runs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kavri_peak_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
