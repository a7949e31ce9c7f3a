// Advice for a doubtful or absent verdict, each item only where the data point to it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "verdict/confidence.h"

namespace kavri::verdict {
namespace {

// Turns a doubtful or absent verdict into sentences telling the user what to change before
// searching again. adviceFor runs a fixed series of tests on the line list, the search limits and
// the first ranked candidate, and each test that applies appends one sentence.
// linesAtKAlpha2Positions does the geometry for the Kα2 test, and number formats values for the
// text. Nothing is kept between calls.
struct TubeLines {
  double kAlpha1, kAlpha2;  // Å
};

// Kα1 and Kα2 of the usual laboratory anodes (Cr, Fe, Co, Cu, Mo, Ag).
constexpr TubeLines tubes[] = {{2.289700, 2.293606}, {1.936042, 1.939980}, {1.788965, 1.792850},
                               {1.5405981, 1.544426}, {0.7093171, 0.713609}, {0.5594218, 0.563813}};

// A line counts as at the Kα2 position of a stronger line within this, degrees 2θ.
constexpr double companionWindow = 0.03;

// Lines that sit at the Kα2 position of a stronger (or unweighed) line, at
// a Kα1 wavelength of a laboratory tube.
int linesAtKAlpha2Positions(const ObservedData& data) {
  if (!data.angleData()) return 0;
  // The tolerance is in Å: 1.5406 selects the Cu entry, while the averaged 1.5418 selects none and
  // the count is 0.
  const TubeLines* tube = std::find_if(std::begin(tubes), std::end(tubes),
                                       [&](const TubeLines& t) { return std::fabs(t.kAlpha1 - data.wavelength) < 1e-4; });
  if (tube == std::end(tubes)) return 0;
  int companions = 0;
  for (const ObservedLine& parent : data.lines) {
    // Bragg's law at fixed spacing: sin θ grows by the wavelength ratio, and π/360 halves 2θ while
    // converting it to radians. For Cu, a line at 60° gives s = 0.50124 and a Kα2 position near
    // 60.16°.
    const double s = std::sin(parent.twoTheta * M_PI / 360.0) * tube->kAlpha2 / tube->kAlpha1;
    // From s = 1 upwards the Kα2 reflection has no angle; the negated test also stops a NaN.
    if (!(s < 1.0)) continue;
    const double at = 360.0 / M_PI * std::asin(s);
    // For Cu the splitting reaches 0.06° only near 2θ = 24°, so parents below that are passed
    // over.
    if (at - parent.twoTheta < 2.0 * companionWindow) continue;  // unresolved at low angles
    const bool found = std::any_of(data.lines.begin(), data.lines.end(), [&](const ObservedLine& line) {
      const bool weaker = !line.intensity || !parent.intensity || *line.intensity < *parent.intensity;
      return &line != &parent && std::fabs(line.twoTheta - at) <= companionWindow && weaker;
    });
    if (found) ++companions;
  }
  return companions;
}

std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::vector<std::string> adviceFor(const Confidence& confidence, const ObservedData& data,
                                   const std::vector<Candidate>& ranked, const AdviceContext& context) {
  std::vector<std::string> advice;
  if (confidence.word != ConfidenceWord::doubtful && confidence.word != ConfidenceWord::none) return advice;
  const int lines = static_cast<int>(data.lines.size());
  const Candidate* best = ranked.empty() ? nullptr : &ranked.front();
  if (lines < 20) {
    advice.push_back("more lines: " + std::to_string(lines) + " given; 20 or more (the first 20 of the pattern, "
                     "none left out) let a cell be judged");
  }
  // With too few lines the tests below are not run, so advice on wavelength, zero, volume or
  // phases is withheld.
  if (confidence.tooFewLines) return advice;
  if (!context.wavelengthStated && data.angleData()) {
    advice.push_back("the wavelength: none was given and " + number("%.8g", data.wavelength) +
                     " A (CuKa1) was taken; state it with --wave or in the file");
  }
  const int companions = linesAtKAlpha2Positions(data);
  // A single coincidence is not enough to be reported.
  if (companions >= 2) {
    advice.push_back("Ka2 lines: " + std::to_string(companions) +
                     " lines sit at the Ka2 position of a stronger line; strip Ka2 in the peak search, or leave "
                     "those lines out");
  }
  if (data.angleData()) {
    // The fitted zero counts as at the bound from above 80 % of it: with a bound of 0.10, from
    // above 0.08 in either direction.
    const bool zeroAtBound = best != nullptr && std::fabs(best->fit.zero) > 0.8 * context.zeroBound;
    if (best == nullptr || zeroAtBound) {
      advice.push_back("a zero error beyond the range searched (" + number("%.2f", context.zeroSearched) +
                       " degrees 2theta either way): calibrate with a standard, or correct the positions");
    }
  }
  // With a limit of 1000, a best cell of 520 brings the advice to try 2000; one of exactly 500
  // does not.
  if (best == nullptr || best->fit.volume > 0.5 * context.volumeLimit) {
    advice.push_back("a larger cell: cells up to VOL = " + number("%.0f", context.volumeLimit) +
                     " A^3 were searched; try --vol " + number("%.0f", 2.0 * context.volumeLimit));
  }
  if (best != nullptr && best->merit.unindexedInFirst > context.unindexedAllowed) {
    advice.push_back("another phase: " + std::to_string(best->merit.unindexedInFirst) +
                     " of the first lines are unindexed; allow more with --nix, or leave out lines of a known "
                     "second phase");
  } else if (best == nullptr) {
    advice.push_back("another phase: lines of a second phase among the first ones hide any cell; allow "
                     "unindexed lines with --nix " + std::to_string(context.unindexedAllowed + 1) + " or more");
  }
  // Reached empty only when a candidate exists, since its absence already adds the larger cell and
  // the second phase.
  if (advice.empty()) {
    advice.push_back("the list itself: that every line is of one phase, measured at " + number("%.8g", data.wavelength) +
                     " A, and that no line of the first ones is missing or split");
  }
  return advice;
}

}  // namespace kavri::verdict
