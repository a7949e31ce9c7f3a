// The candidate zones of the monoclinic dominant zone test and the
// plausibility check of the cells completed from them.
#pragma once

#include "core/context.h"

namespace kavri {

constexpr int zoneCandidateCapacity = 25;

// A two-dimensional form major·m² + minor·n² + cross·m·n (major >= minor).
struct ZoneCandidate {
  float major = 0.0f;
  float minor = 0.0f;
  float cross = 1.0f;
};

// Rows 1..count (slot 0 unused), sorted by cross ascending, then major and
// minor descending.
struct ZoneCandidateTable {
  int count = 0;
  ZoneCandidate rows[zoneCandidateCapacity + 1] = {};
};

// Inserts the zone (p, q, r) at its sort position, after swapping p and q so
// that p >= q. A zone equal in all three values to a stored one is not
// stored again (isNew = false); when the table is full the last row is lost.
void insertZoneCandidate(float& p, float& q, float r, ZoneCandidateTable& table, bool& isNew);

// Whether A·h² + B·k² + C·l² + D·h·l is a plausible monoclinic form: D > 0,
// beta within MONO, the volume within the search limit and the density
// window, and no edge longer than CEM.
bool isPlausibleMonoclinic(const Context& ctx, float A, float B, float C, float D);

}  // namespace kavri
