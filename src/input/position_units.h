// The units a peak list may give its positions in, and how the search's card language takes each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "input/peak_list.h"

namespace kavri::input {

// Q is the momentum transfer 4π sin θ / λ = 2π/d in Å⁻¹, as diffraction
// programs and their users write it. The quantity that the indexing
// literature also calls Q, 1/d² (the card language's CHOICE=1), is
// inverseDSquared.
enum class GivenUnit { twoTheta, theta, dSpacing, q, inverseDSquared, sinSquareTheta };

// The names `--unit` takes: 2theta, theta, d, q, 1/d2, sin2theta (any case).
std::optional<GivenUnit> givenUnitNamed(std::string_view name);
const char* givenUnitName(GivenUnit unit);
// "2θ in degrees", "d-spacings in Å", ... for messages.
const char* givenUnitDescription(GivenUnit unit);

// The unit the search is given: Q becomes d, the rest stay as they are.
PositionUnit searchUnitOf(GivenUnit unit);
GivenUnit givenUnitOf(PositionUnit unit);

// The card language's CHOICE for a unit of the search; every CHOICE
// outside 0 to 4 reads as 1/d².
int choiceOf(PositionUnit unit);
PositionUnit unitOfChoice(int choice);

// Whether the angle rises with the value (it falls with d).
bool risesWithAngle(GivenUnit unit);

// sin²θ of a position, or a value outside (0, 1] when it gives no line.
double sinSquareOf(double position, GivenUnit unit, double wavelength);

}  // namespace kavri::input
