// Higher orders among the first lines: adjusting a line to its own higher order, removing the orders.
#include "run/higher_orders.h"

#include <algorithm>
#include <cmath>

namespace kavri {
namespace {

// The orders 2, 3 and 4 of a line lie at 4, 9 and 16 times its sin²θ.
constexpr int orderMultipliers[] = {4, 9, 16};
constexpr int firstLinesChecked = 7;

float toleranceFor(float value, const RunParameters& params) {
  return value < params.SSQTL ? params.D1 : params.D2;
}

bool matches(float value, float target, const RunParameters& params) {
  return std::fabs(value - target) <= toleranceFor(target, params);
}

// A later line that is an exact higher order measures the low line more
// precisely, so the low line takes its value from it.
void adjustByHigherOrders(ObservedPattern& pattern, const RunParameters& params, int firstLines) {
  for (int multiplier : orderMultipliers) {
    for (int i = 1; i <= firstLines; ++i) {
      const float target = pattern.sst[i] * static_cast<float>(multiplier);
      for (int j = i + 1; j <= pattern.lineCount; ++j) {
        if (matches(pattern.sst[j], target, params)) {
          pattern.sst[i] = pattern.sst[j] / static_cast<float>(multiplier);
          break;
        }
      }
    }
  }
}

void keepAllLines(ObservedPattern& pattern) {
  pattern.fullLineCount = pattern.lineCount;
  std::copy(pattern.sst, pattern.sst + maxObservedLines + 1, pattern.fullSst);
  std::copy(pattern.intensity, pattern.intensity + maxObservedLines + 1, pattern.fullIntensity);
}

void removeLine(ObservedPattern& pattern, int line) {
  for (int k = line; k < pattern.lineCount; ++k) {
    pattern.sst[k] = pattern.sst[k + 1];
    pattern.intensity[k] = pattern.intensity[k + 1];
  }
  pattern.sst[pattern.lineCount] = 0.0f;
  pattern.intensity[pattern.lineCount] = 0;
  --pattern.lineCount;
}

// Finds the first line among the first ones that is a higher order of an
// earlier one; false when there is none.
bool findHigherOrder(const ObservedPattern& pattern, const RunParameters& params, int firstLines,
                     int& multiplierFound, int& lowLine, int& highLine) {
  for (int multiplier : orderMultipliers) {
    for (int i = 1; i <= firstLines; ++i) {
      const float target = pattern.sst[i] * static_cast<float>(multiplier);
      for (int j = i + 1; j <= firstLines; ++j) {
        if (matches(pattern.sst[j], target, params)) {
          multiplierFound = multiplier;
          lowLine = i;
          highLine = j;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

void checkBaseLines(ReportStreams& report, ObservedPattern& pattern, const RunParameters& params,
                    TestLineCopies& copies, int& deletedLines) {
  const int firstLines = std::min(firstLinesChecked, pattern.lineCount);
  deletedLines = 0;
  if (params.IDIV != 0) adjustByHigherOrders(pattern, params, firstLines);
  keepAllLines(pattern);

  // A higher order adds nothing to the base lines of a trial, so it is left
  // out of the search; each removal starts the scan again.
  int multiplier = 0, lowLine = 0, highLine = 0;
  while (findHigherOrder(pattern, params, firstLines, multiplier, lowLine, highLine)) {
    const int original = deletedLines + highLine;
    report.write({Channel::console, Channel::longOutput, Channel::condensed},
                 R"(" Line number=" I3 " should not be included in the KAVRI" / " base line sets. Sine square theta for this line =" I3 / " times sine square theta for line number =" I3 / " Line number=" I3 " will be skipped in the trial phase.")",
                 original, multiplier, lowLine, original);
    ++deletedLines;
    removeLine(pattern, highLine);
    copies.use = std::min(pattern.lineCount, defaultTestLineLimit);
    copies.iq = copies.use - 3;
    if (pattern.lineCount < firstLines) break;
  }
  deletedLines = 0;
}

}  // namespace kavri
