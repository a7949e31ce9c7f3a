// The units a peak list may give its positions in, and how the search's card language takes each.
#include "input/position_units.h"

#include <cmath>
#include <numbers>

#include "input/field_text.h"

namespace kavri::input {
namespace {

// Radians per degree, since std::sin takes radians.
constexpr double degree = std::numbers::pi / 180.0;

struct UnitFacts {
  GivenUnit unit;
  const char* name;
  const char* description;
};

// The entries must stand in the order of GivenUnit's enumerators, because factsOf uses the
// enumerator's value as the index. A new unit needs its row at the same place in both.
constexpr UnitFacts facts[] = {
    {GivenUnit::twoTheta, "2theta", "2θ in degrees"},
    {GivenUnit::theta, "theta", "θ in degrees"},
    {GivenUnit::dSpacing, "d", "d-spacings in Å"},
    {GivenUnit::q, "q", "Q = 2π/d in Å⁻¹"},
    {GivenUnit::inverseDSquared, "1/d2", "1/d² in Å⁻²"},
    {GivenUnit::sinSquareTheta, "sin2theta", "sin²θ"},
};

const UnitFacts& factsOf(GivenUnit unit) { return facts[static_cast<int>(unit)]; }

}  // namespace

// The whole name must match after lower-casing: "2Theta" is found, but "2theta " with a trailing
// blank gives nullopt.
std::optional<GivenUnit> givenUnitNamed(std::string_view name) {
  const std::string lower = lowerCase(name);
  for (const UnitFacts& f : facts) {
    if (lower == f.name) return f.unit;
  }
  return std::nullopt;
}

const char* givenUnitName(GivenUnit unit) { return factsOf(unit).name; }
const char* givenUnitDescription(GivenUnit unit) { return factsOf(unit).description; }

// Q falls to the default and becomes a d-spacing. Only the unit is mapped here; the caller has to
// convert the values with d = 2π/Q, so that Q = 2 becomes d = 3.1416.
PositionUnit searchUnitOf(GivenUnit unit) {
  switch (unit) {
    case GivenUnit::twoTheta:
      return PositionUnit::twoTheta;
    case GivenUnit::theta:
      return PositionUnit::theta;
    case GivenUnit::inverseDSquared:
      return PositionUnit::inverseDSquared;
    case GivenUnit::sinSquareTheta:
      return PositionUnit::sinSquareTheta;
    default:
      return PositionUnit::dSpacing;
  }
}

// This does not undo searchUnitOf for Q, which comes back as dSpacing.
GivenUnit givenUnitOf(PositionUnit unit) {
  switch (unit) {
    case PositionUnit::twoTheta:
      return GivenUnit::twoTheta;
    case PositionUnit::theta:
      return GivenUnit::theta;
    case PositionUnit::inverseDSquared:
      return GivenUnit::inverseDSquared;
    case PositionUnit::sinSquareTheta:
      return GivenUnit::sinSquareTheta;
    default:
      return GivenUnit::dSpacing;
  }
}

// The enumerators of PositionUnit must keep the values of the CHOICE numbers, because this
// function and unitOfChoice cast between the two.
int choiceOf(PositionUnit unit) { return static_cast<int>(unit); }

PositionUnit unitOfChoice(int choice) {
  // 1 is left out of the cast because it shares the fallback with values out of range: 1, 7 and -1
  // all give 1/d².
  if (choice == 0 || (choice >= 2 && choice <= 4)) return static_cast<PositionUnit>(choice);
  return PositionUnit::inverseDSquared;
}

bool risesWithAngle(GivenUnit unit) { return unit != GivenUnit::dSpacing; }

double sinSquareOf(double position, GivenUnit unit, double wavelength) {
  switch (unit) {
    case GivenUnit::twoTheta:
      // The sine falls again past 90°, so 2θ = 200 would give sin²(100°) = 0.97 and pass for a
      // real line. The value 2.0 marks it as outside (0, 1].
      return position >= 180.0 ? 2.0 : std::pow(std::sin(position * degree / 2.0), 2);
    case GivenUnit::theta:
      return position >= 90.0 ? 2.0 : std::pow(std::sin(position * degree), 2);
    case GivenUnit::dSpacing:
      // This is Bragg's law, sin θ = λ/2d, squared. With λ = 1.5, d = 1.5 gives 2.25/9 = 0.25,
      // while d = 0.5 gives 2.25, above 1 and so no line.
      return wavelength * wavelength / (4.0 * position * position);
    case GivenUnit::q:
      return std::pow(position * wavelength / (4.0 * std::numbers::pi), 2);
    case GivenUnit::inverseDSquared:
      return position * wavelength * wavelength / 4.0;
    default:
      return position;
  }
}

}  // namespace kavri::input
