// The column names of peak-table headers (2theta, d-spacing, Intensity, FWHM, ...) and the columns they pick.
#include "input/column_names.h"

#include <algorithm>

#include "input/field_text.h"

namespace kavri::input {
namespace {

// Reduces each header field to a bare spelling, looks that up in a fixed table, and from the roles
// found decides whether a line is a header and which columns hold positions and intensities. Both
// isHeader and chooseColumns go through columnNamed, so a new spelling needs just a table row. The
// functions keep no state between calls, and chooseColumns judges the header by itself without
// asking isHeader first.
struct KnownName {
  const char* name;  // as normalisedName leaves it
  ColumnRole role;
  // Empty for a position name that leaves the unit open, such as "pos", and for the intensity and
  // other rows.
  std::optional<GivenUnit> unit;
};

constexpr ColumnRole position = ColumnRole::position;
constexpr ColumnRole intensity = ColumnRole::intensity;
constexpr ColumnRole other = ColumnRole::other;

// Names are compared whole, so a row must be spelled as normalisedName returns it: "d-spacing"
// arrives as "dspacing", and a row with a dash would not match. The rows with role other matter
// too, since isHeader accepts a line without a position column when all its names are known.
const KnownName knownNames[] = {
    {"2theta", position, GivenUnit::twoTheta},
    {"twotheta", position, GivenUnit::twoTheta},
    {"2th", position, GivenUnit::twoTheta},
    {"tth", position, GivenUnit::twoTheta},
    {"theta", position, GivenUnit::theta},
    {"d", position, GivenUnit::dSpacing},
    {"dspacing", position, GivenUnit::dSpacing},
    {"dspacings", position, GivenUnit::dSpacing},
    {"dsp", position, GivenUnit::dSpacing},
    {"dvalue", position, GivenUnit::dSpacing},
    {"q", position, GivenUnit::q},
    {"1/d2", position, GivenUnit::inverseDSquared},
    {"1/d^2", position, GivenUnit::inverseDSquared},
    {"invd2", position, GivenUnit::inverseDSquared},
    {"sin2theta", position, GivenUnit::sinSquareTheta},
    {"sin^2theta", position, GivenUnit::sinSquareTheta},
    {"sinsqtheta", position, GivenUnit::sinSquareTheta},
    {"sin2th", position, GivenUnit::sinSquareTheta},
    {"sst", position, GivenUnit::sinSquareTheta},
    {"pos", position, std::nullopt},
    {"position", position, std::nullopt},
    {"peakposition", position, std::nullopt},
    {"angle", position, std::nullopt},
    {"x", position, std::nullopt},
    {"i", intensity, std::nullopt},
    {"int", intensity, std::nullopt},
    {"intensity", intensity, std::nullopt},
    {"intensities", intensity, std::nullopt},
    {"relint", intensity, std::nullopt},
    {"intrel", intensity, std::nullopt},
    {"irel", intensity, std::nullopt},
    {"i/i0", intensity, std::nullopt},
    {"ii0", intensity, std::nullopt},
    {"relativeintensity", intensity, std::nullopt},
    {"integratedintensity", intensity, std::nullopt},
    {"height", intensity, std::nullopt},
    {"peakheight", intensity, std::nullopt},
    {"area", intensity, std::nullopt},
    {"counts", intensity, std::nullopt},
    {"cps", intensity, std::nullopt},
    {"y", intensity, std::nullopt},
    {"fwhm", other, std::nullopt},
    {"hkl", other, std::nullopt},
    {"h", other, std::nullopt},
    {"k", other, std::nullopt},
    {"l", other, std::nullopt},
    {"esd", other, std::nullopt},
    {"sig", other, std::nullopt},
    {"sigma", other, std::nullopt},
    {"gam", other, std::nullopt},
    {"gamma", other, std::nullopt},
    {"alp", other, std::nullopt},
    {"bet", other, std::nullopt},
    {"width", other, std::nullopt},
    {"breadth", other, std::nullopt},
    {"no", other, std::nullopt},
    {"n", other, std::nullopt},
    {"nr", other, std::nullopt},
    {"#", other, std::nullopt},
    {"index", other, std::nullopt},
    {"phase", other, std::nullopt},
    {"error", other, std::nullopt},
    {"calc", other, std::nullopt},
};

// Lower case without a unit in brackets, blanks, dashes, underscores, dots
// and quotes; θ and ² spelled out; "obs" at the end dropped.
std::string normalisedName(std::string_view field) {
  std::string name;
  int depth = 0;
  for (const char c : lowerCase(field)) {
    if (c == '(' || c == '[' || c == '{') ++depth;
    // The depth goes up before this test and down after it, so both brackets vanish with what they
    // enclose: "2-Theta (deg)" leaves "2theta". A bracket that is not closed drops the rest of the
    // field.
    if (depth == 0 && c != ' ' && c != '\t' && c != '-' && c != '_' && c != '.' && c != '"' && c != '\'') {
      name.push_back(c);
    }
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
  }
  // The symbols are matched as UTF-8 bytes. lowerCase changes ASCII letters only, so the capital
  // theta needs its own replacement. "sin²θ" becomes "sin2theta".
  name = replacedAll(name, "\xce\xb8", "theta");  // θ
  name = replacedAll(name, "\xce\x98", "theta");  // Θ
  name = replacedAll(name, "\xc2\xb2", "2");      // ²
  name = replacedAll(name, "\xc2\xb0", "");       // °
  for (const char* suffix : {"observed", "obs"}) {
    const std::string_view s(suffix);
    // The name must be longer than the suffix, so a field that is just "obs" does not become
    // empty. "d_obs" has become "dobs" here and leaves "d".
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
      name.erase(name.size() - s.size());
      break;
    }
  }
  // A calculated column such as "d_calc" must not pass for the measured one, so the whole name
  // collapses to the table's "calc" row, whose role is other.
  if (name.find("calc") != std::string::npos) return "calc";
  return name;
}

// Preference among columns that name a unit: the measured angle first.
int preferenceOf(GivenUnit unit) {
  // The rank is the index in this array, lower being better: twoTheta gives 0, dSpacing 2,
  // sinSquareTheta 5. A unit missing from the array would rank last, with 6.
  constexpr GivenUnit order[] = {GivenUnit::twoTheta, GivenUnit::theta, GivenUnit::dSpacing,
                                 GivenUnit::q, GivenUnit::inverseDSquared, GivenUnit::sinSquareTheta};
  return static_cast<int>(std::find(std::begin(order), std::end(order), unit) - std::begin(order));
}

}  // namespace

std::optional<ColumnName> columnNamed(std::string_view field) {
  const std::string name = normalisedName(field);
  for (const KnownName& known : knownNames) {
    if (name == known.name) return ColumnName{known.role, known.unit};
  }
  return std::nullopt;
}

bool isHeader(const std::vector<std::string>& fields) {
  // The emptiness test has to come first because fields[0] is read next.
  if (fields.empty() || numberInField(fields[0])) return false;
  const auto named = [](const std::string& f) { return columnNamed(f).has_value(); };
  const auto position = [](const std::string& f) {
    const std::optional<ColumnName> c = columnNamed(f);
    return c && c->role == ColumnRole::position;
  };
  // One position name is enough, even beside unknown names. Without one, a single unknown name
  // makes the line no header.
  return std::all_of(fields.begin(), fields.end(), named) || std::any_of(fields.begin(), fields.end(), position);
}

std::optional<ColumnChoice> chooseColumns(const std::vector<std::string>& header, std::optional<GivenUnit> wanted,
                                          std::string& error) {
  ColumnChoice choice;
  // An index of -1 means not found yet. bestPreference has no meaning until best is set.
  int best = -1, bestPreference = 0, unnamedUnit = -1, positionColumns = 0;
  for (int i = 0; i < static_cast<int>(header.size()); ++i) {
    const std::optional<ColumnName> column = columnNamed(header[i]);
    if (!column) continue;
    if (column->role == ColumnRole::intensity && choice.intensity < 0) choice.intensity = i;
    if (column->role != ColumnRole::position) continue;
    ++positionColumns;
    if (!column->unit) {
      if (unnamedUnit < 0) unnamedUnit = i;
      continue;
    }
    // The wanted unit gets -1, ahead of all ranks of preferenceOf. For the header "d 2theta" the
    // ranks are 2 and 0, so 2theta is picked; with d wanted they are -1 and 0, and d stays.
    const int preference = wanted && *column->unit == *wanted ? -1 : preferenceOf(*column->unit);
    // The strict comparison keeps the leftmost of two columns with the same unit.
    if (best < 0 || preference < bestPreference) {
      best = i;
      bestPreference = preference;
    }
  }
  // When the wanted unit is not named but a column of no stated unit exists, that column wins over
  // one that names a different unit. With "d pos" and 2theta wanted, pos is read and choice.unit
  // stays empty; with "d" alone, d is read with its own unit.
  if (best >= 0 && (!wanted || bestPreference == -1 || unnamedUnit < 0)) {
    choice.position = best;
    choice.unit = columnNamed(header[best])->unit;
  } else if (unnamedUnit >= 0) {
    choice.position = unnamedUnit;
  } else if (header.empty() || !columnNamed(header[0])) {
    // Reached when no column names a position. An empty header or an unknown first name lets
    // column 0 stand in, with no unit; a known first name such as "hkl" shows that column 0 holds
    // something else, hence the error.
    choice.position = 0;
  } else {
    error = "expected a column of positions (2theta, theta, d, Q, 1/d2, sin2theta or pos) in the header";
    return std::nullopt;
  }
  if (choice.intensity == choice.position) choice.intensity = -1;
  // Counts position columns with and without a unit; calculated ones have the role other and do
  // not count.
  if (positionColumns > 1) {
    choice.note = "of the position columns, '" + header[choice.position] + "' is read";
    if (!wanted) choice.note += " (--unit chooses another)";
  }
  return choice;
}

}  // namespace kavri::input
