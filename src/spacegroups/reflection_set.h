// The reflections of a conventional cell up to the data's limit, one of each Friedel pair, grouped by position.
#pragma once

#include <vector>

#include "verdict/bravais_lattice.h"
#include "verdict/cell_geometry.h"

namespace kavri::spacegroups {

struct Reflection {
  int h = 0, k = 0, l = 0;
  double q = 0.0;    // 1/d², Å⁻²
  int position = 0;  // index of its group of equal Q, counted from 0 up the list
  bool special = true;  // on a zone or row that a glide or screw can empty
};

struct ReflectionSet {
  std::vector<Reflection> reflections;  // sorted by Q
  int positions = 0;                    // groups of equal Q
};

// Every hkl the centring allows with 0 < Q ≤ qLimit, one of each pair hkl,
// −h−k−l (no space group tells them apart), sorted by Q; reflections whose Q
// agree to a relative 1e-9 share a position (symmetry equivalents and exact
// coincidences such as cubic 221 and 300). Empty when there would be more
// than maxReflections.
ReflectionSet reflectionsUpTo(const verdict::Matrix3& reciprocalMetric, verdict::Centring centring, double qLimit);

constexpr int maxSetReflections = 200000;

}  // namespace kavri::spacegroups
