// Kα2 companions: lines a peak search left in the list at the Kα2 position of a stronger Kα1 line.
#include "lab/kalpha2_companions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "input/wavelengths.h"
#include "passes/pass_spec.h"

namespace kavri::lab {
namespace {

constexpr double degree = std::numbers::pi / 180.0;
constexpr double sameWavelength = 5e-5;  // relative
// Kα2 is half as strong as Kα1 (Kα2/Kα1 = 0.5 by the transition
// probabilities); peak heights of a search, merged neighbours and a
// background spread that.
constexpr double weakestRatio = 0.3, strongestRatio = 0.8;
constexpr int fewestCompanions = 3;

// Kα2 from the same tables as the Kα1 values of input/wavelengths.h.
constexpr TubeDoublet tubes[] = {
    {"Cu", 1.5405981, 1.5444260}, {"Co", 1.788965, 1.792850},   {"Fe", 1.9360413, 1.9399730},
    {"Cr", 2.2897260, 2.2936630}, {"Mo", 0.7093171, 0.7136070}, {"Ag", 0.5594218, 0.5638130},
};

// 2θ in degrees of a position, or a negative value where it has none.
double twoThetaOf(double position, input::PositionUnit unit, double wavelength) {
  switch (unit) {
    case input::PositionUnit::twoTheta:
      return position;
    case input::PositionUnit::theta:
      return 2.0 * position;
    case input::PositionUnit::dSpacing: {
      const double sine = wavelength / (2.0 * position);
      return position > 0.0 && sine <= 1.0 ? 2.0 * std::asin(sine) / degree : -1.0;
    }
    default:
      return -1.0;
  }
}

bool onTwoThetaScale(const input::PeakList& list) {
  return input::isAngleUnit(list.unit) ||
         (list.unit == input::PositionUnit::dSpacing && list.wavelengthStated);
}

std::string lineList(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

}  // namespace

std::optional<TubeDoublet> tubeOfKAlpha1(double wavelength) {
  for (const TubeDoublet& tube : tubes) {
    if (std::fabs(wavelength / tube.kAlpha1 - 1.0) <= sameWavelength) return tube;
  }
  return std::nullopt;
}

std::vector<input::KAlpha2Companion> kAlpha2CompanionsOf(const input::PeakList& list) {
  std::vector<input::KAlpha2Companion> companions;
  const std::optional<TubeDoublet> tube = tubeOfKAlpha1(list.wavelength);
  if (!tube || !onTwoThetaScale(list)) return companions;
  const std::vector<input::ObservedPeak>& peaks = list.peaks;
  std::vector<double> twoTheta(peaks.size());
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (!peaks[i].intensity) return companions;
    twoTheta[i] = twoThetaOf(peaks[i].position, list.unit, list.wavelength);
  }
  const double ratio = tube->kAlpha2 / tube->kAlpha1;
  std::vector<bool> isCompanion(peaks.size(), false);
  for (std::size_t j = 0; j < peaks.size(); ++j) {
    if (!(twoTheta[j] > 0.0)) continue;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      if (i == j || isCompanion[i] || !(twoTheta[i] > 0.0) || twoTheta[i] >= twoTheta[j]) continue;
      const double intensityRatio = *peaks[j].intensity / *peaks[i].intensity;
      if (!(intensityRatio >= weakestRatio && intensityRatio <= strongestRatio)) continue;
      const double sine = ratio * std::sin(twoTheta[i] * degree / 2.0);
      if (sine >= 1.0) continue;
      const double expected = 2.0 * std::asin(sine) / degree;
      // Below some 30° 2θ (Cu) the doublet is closer than the tolerance: a
      // resolved pair there is two lines.
      if (expected - twoTheta[i] < 2.0 * companionTolerance) continue;
      if (std::fabs(twoTheta[j] - expected) > companionTolerance) continue;
      isCompanion[j] = true;
      double expectedPosition = expected;
      if (list.unit == input::PositionUnit::theta) expectedPosition = expected / 2.0;
      if (list.unit == input::PositionUnit::dSpacing) {
        expectedPosition = list.wavelength / (2.0 * std::sin(expected * degree / 2.0));
      }
      companions.push_back({peaks[j].position, peaks[j].sourceLine, peaks[i].position, peaks[i].sourceLine,
                            expectedPosition});
      break;
    }
  }
  // A lone pair or two is as likely two lines of the pattern: with some
  // 20 lines above 30° 2θ, one falls near a Kα2 position by chance.
  if (static_cast<int>(companions.size()) < fewestCompanions) companions.clear();
  return companions;
}

void setAsideKAlpha2Companions(input::PeakList& list) {
  const std::vector<input::KAlpha2Companion> companions = kAlpha2CompanionsOf(list);
  if (companions.empty()) return;
  passes::PassSpec without;
  std::vector<int> lines, parents;
  std::vector<input::ObservedPeak> kept;
  for (std::size_t i = 0; i < list.peaks.size(); ++i) {
    const bool companion = std::any_of(companions.begin(), companions.end(), [&](const input::KAlpha2Companion& c) {
      return c.sourceLine == list.peaks[i].sourceLine && c.position == list.peaks[i].position;
    });
    if (companion) {
      without.linesLeftOut.push_back(static_cast<int>(i) + 1);
    } else {
      kept.push_back(list.peaks[i]);
    }
  }
  for (const input::KAlpha2Companion& c : companions) {
    lines.push_back(c.sourceLine);
    parents.push_back(c.parentSourceLine);
  }
  list.dataSetText = passes::passDataSetText(list, {}, without);
  list.peaks = std::move(kept);
  list.kAlpha2Companions = companions;
  const bool one = companions.size() == 1;
  std::string note = one ? "the line on file line " : "the lines on file lines ";
  note += lineList(lines);
  note += one ? " lies at the " : " lie at the ";
  note += tubeOfKAlpha1(list.wavelength)->anode;
  note += one ? " Kα2 position of the stronger line on file line " : " Kα2 position of the stronger lines on file lines ";
  note += lineList(parents);
  note += one ? ": taken as its Kα2 companion" : ": taken as their Kα2 companions";
  note += " and left out (--keep-ka2 keeps them)";
  list.notes.push_back(std::move(note));
}

}  // namespace kavri::lab
