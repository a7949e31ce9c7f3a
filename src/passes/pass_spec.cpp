// One search pass of `kavri index`: which change of the data it searches, and the data set it reads.
#include "passes/pass_spec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "verdict/observed_data.h"

namespace kavri::passes {
namespace {

using input::PositionUnit;


// The format must take exactly one double; snprintf cuts anything beyond 63 characters.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Enough digits that no position loses any of those it was given with.
const char* positionFormat(PositionUnit unit) {
  switch (unit) {
    case PositionUnit::sinSquareTheta:
    case PositionUnit::inverseDSquared:
      return "%14.9f";
    default:
      return "%12.6f";
  }
}

std::string observedLineOf(const input::ObservedPeak& peak, PositionUnit unit, double position) {
  std::string line = formatted(positionFormat(unit), position);
  if (peak.intensity) {
    // Intensities only show in the listings; the field takes whole counts.
    const double count = std::clamp(std::round(*peak.intensity), 0.0, 2147483647.0);
    // Rounding and clamping turn 1234.6 into 1235 and a negative intensity into 0. The upper limit
    // is the largest 32-bit signed integer, whose ten digits just fill the field.
    line += formatted(" %10.0f", count);
  }
  return line;
}

// Decides whether the observed lines must be rewritten; a pass that changes nothing but cards
// keeps the lines of the data set. The zero is compared exactly, so even a tiny correction counts.
bool changesLines(const PassSpec& spec) { return spec.zeroCorrection != 0.0 || !spec.linesLeftOut.empty(); }

}  // namespace

const char* PassSpec::kindName() const {
  switch (kind) {
    case PassKind::zeroCorrection:
      return "zero correction";
    case PassKind::linesLeftOut:
      return "lines left out";
    case PassKind::settingsChanged:
      return "settings changed";
    default:
      return "search";
  }
}

std::string PassSpec::description() const {
  std::vector<std::string> parts;
  if (!linesLeftOut.empty()) {
    std::string text = linesLeftOut.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < linesLeftOut.size(); ++i) text += (i ? ", " : "") + std::to_string(linesLeftOut[i]);
    parts.push_back(text + " left out");
  }
  if (zeroCorrection != 0.0) parts.push_back("zero correction " + formatted("%+.3f", zeroCorrection));
  for (const input::CardStatement& s : cardChanges) parts.push_back(s.key + "=" + s.value);
  if (parts.empty()) return "the data as given";
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
  return text;
}

double correctedPosition(double position, PositionUnit unit, double wavelength, double zero) {
  switch (unit) {
    case PositionUnit::twoTheta:
      return position - zero;
    case PositionUnit::theta:
      return position - zero / 2.0;
    default:
      break;
  }
  const double lambdaSquared = wavelength * wavelength;
  double q = 0.0;  // 1/d²
  if (unit == PositionUnit::sinSquareTheta) q = 4.0 * position / lambdaSquared;
  if (unit == PositionUnit::inverseDSquared) q = position;
  if (unit == PositionUnit::dSpacing) q = 1.0 / (position * position);
  const double twoTheta = verdict::twoThetaOfQ(q, wavelength);
  // Without a positive angle there is nothing to shift on the 2θ scale, so the position is
  // returned as it came.
  if (twoTheta <= 0.0) return position;
  const double corrected = verdict::qOfTwoTheta(twoTheta - zero, wavelength);
  if (unit == PositionUnit::sinSquareTheta) return corrected * lambdaSquared / 4.0;
  if (unit == PositionUnit::inverseDSquared) return corrected;
  return 1.0 / std::sqrt(corrected);
}

std::string passDataSetText(const input::PeakList& list, const std::vector<input::CardStatement>& defaults,
                            const PassSpec& spec) {
  if (!changesLines(spec) && defaults.empty() && spec.cardChanges.empty()) return list.dataSetText;
  input::DataSetParts parts = input::splitDataSet(list.dataSetText);
  if (changesLines(spec)) {
    parts.observedLines.clear();
    for (std::size_t i = 0; i < list.peaks.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      if (std::find(spec.linesLeftOut.begin(), spec.linesLeftOut.end(), number) != spec.linesLeftOut.end()) continue;
      const input::ObservedPeak& peak = list.peaks[i];
      const double position = correctedPosition(peak.position, list.unit, list.wavelength, spec.zeroCorrection);
      parts.observedLines.push_back(observedLineOf(peak, list.unit, position));
    }
    parts.observedLines.push_back("");
  }
  std::vector<input::CardStatement> statements = input::cardStatementsOf(parts.cardLines);
  // A default is added just for a key the data set lacks: THS=7 in the data stays although the
  // default is 5. The pass's own changes below then replace either value.
  for (const input::CardStatement& d : defaults) {
    if (input::findStatement(statements, d.key) == nullptr) statements.push_back(d);
  }
  for (const input::CardStatement& change : spec.cardChanges) input::setStatement(statements, change.key, change.value);
  parts.cardLines = input::cardLinesOf(statements);
  return input::joinDataSet(parts);
}

}  // namespace kavri::passes
