// Observed line lists for the tests: read from a pattern file or made from a known cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavri::testing_support {

// The 2θ values of a pattern file (a title line, then one line per peak up to
// the first non-positive value), converted to sin²θ.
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

// The lowest `count` of the calculated positions, ascending, with positions
// closer than 0.0003 in sin²θ merged into one as a diffractometer would see them.
inline std::vector<float> lowestDistinctLines(std::vector<float> positions, size_t count) {
  std::sort(positions.begin(), positions.end());
  std::vector<float> lines;
  for (float q : positions) {
    if (lines.empty() || q - lines.back() > 0.0003f) lines.push_back(q);
    if (lines.size() == count) break;
  }
  return lines;
}

}  // namespace kavri::testing_support
