// Candidate zones of the monoclinic dominant zone test; plausibility of a completed cell.
#include "zone/monoclinic_zone_candidates.h"

namespace kavri {

namespace {

// Whether the candidate sorts before the row.
bool goesBefore(float p, float q, float r, const ZoneCandidate& row) {
  if (r < row.cross) return true;
  if (r != row.cross) return false;
  if (p > row.major) return true;
  return p == row.major && q > row.minor;
}

}  // namespace

void insertZoneCandidate(float& p, float& q, float r, ZoneCandidateTable& table, bool& isNew) {
  isNew = true;
  if (q >= p) {
    const float larger = q;
    q = p;
    p = larger;
  }
  if (table.count == 0) {
    for (int i = 1; i <= zoneCandidateCapacity; ++i) table.rows[i] = ZoneCandidate{};
  }
  for (int i = 1; i <= zoneCandidateCapacity; ++i) {
    const ZoneCandidate& row = table.rows[i];
    if (row.cross == r && row.major == p && row.minor == q) {
      isNew = false;
      return;
    }
    if (!goesBefore(p, q, r, row)) continue;
    for (int j = zoneCandidateCapacity; j > i; --j) table.rows[j] = table.rows[j - 1];
    table.rows[i] = ZoneCandidate{p, q, r};
    if (table.count < zoneCandidateCapacity) ++table.count;
    return;
  }
  // Sorts after every row of a full table: dropped. The count is still
  // raised, up to the capacity, as for a stored zone.
  if (table.count < zoneCandidateCapacity) ++table.count;
}

bool isPlausibleMonoclinic(const Context& ctx, float A, float B, float C, float D) {
  const RunParameters& params = ctx.params;
  if (A < 0.0f || B < 0.0f || C < 0.0f || D <= 0.0f) return false;
  const float AC = A * C;
  if (AC == 0.0f) return false;
  // D²/(AC) = 4·cos²β*: the angle may not exceed MONO degrees.
  const float g = D * D / AC;
  if (!(g <= params.monoBetaLimit)) return false;
  const float s = 1.0f - g / 4.0f;
  const float V = B * A * C * s;  // the squared reciprocal volume in the form's units
  if (V < ctx.search.determinantLimit) return false;
  if (params.DENS > 0.00001f) {
    int z = 1;
    while (z <= params.densityZCount && !(params.detMinForZ[z] <= V)) ++z;
    if (z > params.densityZCount || !(V <= params.detMaxForZ[z])) return false;
  }
  // A·s = 1/a², C·s = 1/c² and B = 1/b² (with λ²/4 folded in): edges up to CEM.
  if (!(A * s > params.minCoefficient) || !(C * s > params.minCoefficient)) return false;
  const float lambda = params.WAVE;
  return B / (lambda * lambda / 4.0f) >= 1.0f / (params.CEM * params.CEM);
}

}  // namespace kavri
