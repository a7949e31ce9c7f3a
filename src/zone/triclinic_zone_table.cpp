// The ranked table of zones of the triclinic dominant zone test.
#include "zone/triclinic_zone_table.h"

namespace kavri {

bool insertTriclinicZoneCandidate(float& p, float& q, float r, TriclinicZoneTable& table) {
  // Symmetric in p and q, so it still holds after the swap below.
  const float weight = 4.0f * p * q - r * r;
  if (q >= p) {
    const float larger = q;
    q = p;
    p = larger;
  }
  // Blank rows weigh 0, so a first candidate of positive weight takes row 1.
  if (table.count == 0) {
    for (int i = 1; i <= triclinicZoneCapacity; ++i) table.rows[i] = TriclinicZoneCandidate{};
  }
  int position = 0;
  for (int i = 1; i <= triclinicZoneCapacity; ++i) {
    const TriclinicZoneCandidate& row = table.rows[i];
    if (weight > row.weight) {
      position = i;
      break;
    }
    if (weight == row.weight) {
      if (p > row.major) {
        position = i;
        break;
      }
      if (p == row.major) {
        if (q > row.minor) {
          position = i;
          break;
        }
        // The cross term is not compared: (2, 1, 1) and (2, 1, -1) both weigh 7, so the later one
        // counts as a duplicate.
        if (q == row.minor) return false;
      }
    }
  }
  if (position != 0) {
    // Going from the bottom up copies each row before it is overwritten; the last row drops out.
    for (int i = triclinicZoneCapacity; i > position; --i) table.rows[i] = table.rows[i - 1];
    table.rows[position] = TriclinicZoneCandidate{p, q, r, weight};
  }
  if (table.count < triclinicZoneCapacity) table.count = table.count + 1;
  return true;
}

}  // namespace kavri
