// The best two-dimensional zones of the triclinic dominant zone test.
#pragma once

namespace kavri {

constexpr int triclinicZoneCapacity = 25;

// A zone Q(m, n) = major·m² + minor·n² + cross·m·n, ranked by weight =
// 4·major·minor - cross², four times the determinant of its 2 × 2 metric:
// the larger it is, the smaller the zone's mesh.
struct TriclinicZoneCandidate {
  float major = 0.0f;
  float minor = 0.0f;
  float cross = 1.0f;
  float weight = 0.0f;
};

// Rows 1..25 (slot 0 unused), sorted by weight, then major, then minor,
// each descending. count is the rows in use.
struct TriclinicZoneTable {
  TriclinicZoneCandidate rows[triclinicZoneCapacity + 1];
  int count = 0;
};

// Inserts the zone (p, q, r) at its rank; p and q are swapped in place so
// that p >= q. Returns false for a duplicate (the same weight, major and
// minor as a stored row), which changes nothing. Every other candidate
// raises the count (at most to 25), even one that finds no place.
bool insertTriclinicZoneCandidate(float& p, float& q, float r, TriclinicZoneTable& table);

}  // namespace kavri
