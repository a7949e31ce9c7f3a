// The degree in radians, as every conversion of the reports and the search uses it.
#pragma once

namespace kavri {

// Angles are carried in radians inside the cell conversion and in degrees in
// the reports; this single-precision value converts between them (multiply
// degrees by it, divide radians by it).
constexpr float radiansPerDegree = 0.0174533f;

}  // namespace kavri
