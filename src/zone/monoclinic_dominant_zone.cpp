// Monoclinic dominant zone test: zones that index the first six lines, each
// completed to a monoclinic cell from the first lines outside it.
#include "zone/monoclinic_dominant_zone.h"

#include <cmath>
#include <cstdlib>

#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/interrupt_check.h"
#include "search/trial_arithmetic.h"
#include "search/trial_store.h"
#include "zone/monoclinic_zone_candidates.h"
#include "zone/zone_arithmetic.h"

namespace kavri {

namespace {

// ---------------------------------------------------------------------------
// Phase 1: zones of the first six lines

// Whether some pair (m, n) of the enumeration gives a value within t of Q.
bool zoneIndexesLine(float p, float q, float r, float Q, float t, int maxFirst, int maxSecond) {
  int m = 0, n = 0;
  while (nextIndexPair(maxFirst, maxSecond, 6, 2, m, n)) {
    const float value = p * static_cast<float>(m * m) + q * static_cast<float>(n * n) +
                        r * static_cast<float>(m * n);
    if (std::fabs(value - Q) <= t) return true;
  }
  return false;
}

// Lines 1, 2, 3 indexed by three pairs give (p, q, r) by Cramer's rule; the
// zone is kept when it also indexes lines 4, 5 and 6.
void tryZoneOfPairs(const Context& ctx, const int (&h)[3], const int (&l)[3], const float (&t)[7],
                    ZoneCandidateTable& table) {
  const float* Q = ctx.pattern.sst;
  const float D2 = ctx.params.D2;
  const int det = integerDeterminant3(h[0] * h[0], l[0] * l[0], h[0] * l[0],  //
                                      h[1] * h[1], l[1] * l[1], h[1] * l[1],  //
                                      h[2] * h[2], l[2] * l[2], h[2] * l[2]);
  if (det == 0) return;
  float a[3][3];
  for (int i = 0; i < 3; ++i) {
    a[i][0] = static_cast<float>(h[i] * h[i]);
    a[i][1] = static_cast<float>(l[i] * l[i]);
    a[i][2] = static_cast<float>(h[i] * l[i]);
  }
  const float d = static_cast<float>(det);
  float p = determinant3(Q[1], a[0][1], a[0][2], Q[2], a[1][1], a[1][2], Q[3], a[2][1], a[2][2]) / d;
  float q = determinant3(a[0][0], Q[1], a[0][2], a[1][0], Q[2], a[1][2], a[2][0], Q[3], a[2][2]) / d;
  float r = determinant3(a[0][0], a[0][1], Q[1], a[1][0], a[1][1], Q[2], a[2][0], a[2][1], Q[3]) / d;
  if (!(p > 0.0f) || !(q > 0.0f)) return;
  // A cross term within the tolerance is noise: the zone is rectangular. A
  // clearly negative one rejects the zone.
  if (r < 0.0f && std::fabs(r) > D2) return;
  if (r <= D2) r = 0.0f;

  if (!zoneIndexesLine(p, q, r, Q[4], t[4], 4, 4)) return;
  if (!zoneIndexesLine(p, q, r, Q[5], t[5], 4, 4)) return;
  if (!zoneIndexesLine(p, q, r, Q[6], t[6], 5, 5)) return;
  bool isNew = false;
  insertZoneCandidate(p, q, r, table, isNew);
}

void findZones(const Context& ctx, ZoneCandidateTable& table) {
  const RunParameters& params = ctx.params;
  float t[7] = {};
  for (int n = 4; n <= 6; ++n) t[n] = ctx.pattern.sst[n] > params.SSQTL ? params.D2 : params.D1;

  int h[3] = {}, l[3] = {};
  while (nextIndexPair(2, 2, 4, 2, h[0], l[0])) {
    if (std::abs(h[0]) < l[0]) continue;
    h[1] = l[1] = 0;
    while (nextIndexPair(2, 2, 4, 2, h[1], l[1])) {
      if (h[1] == h[0] && l[1] == l[0]) continue;
      h[2] = l[2] = 0;
      while (nextIndexPair(2, 2, 4, 2, h[2], l[2])) {
        if (h[2] == h[0] && l[2] == l[0]) continue;
        if (h[2] == h[1] && l[2] == l[1]) continue;
        tryZoneOfPairs(ctx, h, l, t, table);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Phase 2: the third axis

// Counts, reports and stores a completed cell X·h² + Y·k² + Z·l² + U·h·l.
void completeTrial(Context& ctx, const ScaledLineMatches& lines, float X, float Y, float Z,
                   float U) {
  const RunParameters& params = ctx.params;
  SearchState& search = ctx.search;
  search.X = X;
  search.Y = Y;
  search.Z = Z;
  search.U = U;
  ++search.statistics.screened[monoclinic];
  const int K = countIndexedLinesMonoclinic(lines, X, Y, Z, U, params.IQ);
  if (K < params.IQ) return;
  ++ctx.state.solutionsZone;
  if (params.LIST != 0) {
    ctx.report.write(Channel::console, R"(" Dominant zone test. K=" I3 " XYZU=" 4F10.6)", K, X, Y,
                     Z, U);
  }
  storeMonoclinicTrial(ctx, K, U);
}

// An oblique zone is taken as h0l (X, Z, U); the one line outside it as
// (h 1 l) gives the k² coefficient, which must not be below X.
void obliqueTreatment(Context& ctx, const ScaledLineMatches& lines, const ZoneCandidate& zone,
                      int e1) {
  const float Qe = ctx.pattern.sst[e1];
  const float X = zone.major, Z = zone.minor, U = zone.cross;
  int h = 0, l = 0;
  do {
    const float Y = Qe - X * static_cast<float>(h * h) - Z * static_cast<float>(l * l) -
                    U * static_cast<float>(h * l);
    if (Y >= X && isPlausibleMonoclinic(ctx, X, Y, Z, U)) completeTrial(ctx, lines, X, Y, Z, U);
  } while (nextIndexPair(4, 4, 6, 1, h, l));
}

// Line pairs of the three lines outside a rectangular zone, in the order tried.
struct LinePairs {
  int first[3];
  int second[3];
};

// The zone as hk0 (A, B); two lines outside it as (ha ka 1) and (hb kb 1)
// give C and D.
void rectangularAsHk0(Context& ctx, const ScaledLineMatches& lines, const ZoneCandidate& zone,
                      const LinePairs& pairs) {
  const float* Q = ctx.pattern.sst;
  const float A = zone.major, B = zone.minor;
  ctx.search.X = A;
  ctx.search.Y = B;
  int ha = 0, ka = 0;
  do {
    int hb = 0, kb = 0;
    do {
      if (hb == ha) continue;
      const float width = static_cast<float>(hb - ha);
      for (int i = 0; i < 3; ++i) {
        const float Ra = Q[pairs.first[i]] - A * static_cast<float>(ha * ha) -
                         B * static_cast<float>(ka * ka);
        const float Rb = Q[pairs.second[i]] - A * static_cast<float>(hb * hb) -
                         B * static_cast<float>(kb * kb);
        const float C = (static_cast<float>(hb) * Ra - static_cast<float>(ha) * Rb) / width;
        const float D = (Rb - Ra) / width;
        if (isPlausibleMonoclinic(ctx, A, B, C, D)) completeTrial(ctx, lines, A, B, C, D);
      }
    } while (nextIndexPair(4, 4, 6, 2, hb, kb));
  } while (nextIndexPair(4, 4, 6, 2, ha, ka));
}

// The zone as 0kl (B, C); two lines outside it as (ha ka la) and (hb kb lb)
// give A and D.
void rectangularAs0kl(Context& ctx, const ScaledLineMatches& lines, const ZoneCandidate& zone,
                      const LinePairs& pairs) {
  const float* Q = ctx.pattern.sst;
  const float B = zone.major, C = zone.minor;
  ctx.search.Y = B;
  ctx.search.Z = C;
  int ha = 0, ka = 0, la = 0;
  while (nextIndexTriple(1, 4, 4, 6, 2, ha, ka, la)) {
    int hb = 0, kb = 0, lb = 0;
    while (nextIndexTriple(1, 4, 4, 6, 2, hb, kb, lb)) {
      const float det = static_cast<float>(ha * ha * hb * lb - ha * la * hb * hb);
      if (std::fabs(det) <= 0.00001f) continue;
      for (int i = 0; i < 3; ++i) {
        const float Ra = Q[pairs.first[i]] - B * static_cast<float>(ka * ka) -
                         C * static_cast<float>(la * la);
        const float Rb = Q[pairs.second[i]] - B * static_cast<float>(kb * kb) -
                         C * static_cast<float>(lb * lb);
        const float A =
            (static_cast<float>(hb * lb) * Ra - static_cast<float>(ha * la) * Rb) / det;
        const float D =
            (static_cast<float>(ha * ha) * Rb - static_cast<float>(hb * hb) * Ra) / det;
        if (isPlausibleMonoclinic(ctx, A, B, C, D)) completeTrial(ctx, lines, A, B, C, D);
      }
    }
  }
}

void reportNoIndex(Context& ctx) {
  ctx.report.write(Channel::console, R"(A)", " INDEX RETURNED AS ZERO.");
}

// Finds the first lines from 7 on outside the zone and completes the cell.
void completeZone(Context& ctx, const ScaledLineMatches& lines, const ZoneCandidate& zone) {
  const RunParameters& params = ctx.params;
  auto outside = [&](int from) {
    return nextLineOutsideZone(ctx.pattern.sst, zone.major, zone.minor, zone.cross, from,
                               params.USE, params.D1, params.D2, params.SSQTL);
  };
  const int e1 = outside(7);
  if (e1 == 0) {
    reportNoIndex(ctx);
    return;
  }
  const int e2 = outside(e1 + 1);
  if (e2 == 0) {
    // One line is enough for the oblique zone's single missing coefficient.
    if (zone.cross < params.D1) {
      reportNoIndex(ctx);
    } else {
      obliqueTreatment(ctx, lines, zone, e1);
    }
    return;
  }
  const int e3 = outside(e2 + 1);
  if (e3 == 0) {
    reportNoIndex(ctx);
    return;
  }
  if (zone.cross > params.D1) {
    obliqueTreatment(ctx, lines, zone, e1);
    return;
  }
  const LinePairs pairs{{e1, e1, e2}, {e2, e3, e3}};
  rectangularAsHk0(ctx, lines, zone, pairs);
  rectangularAs0kl(ctx, lines, zone, pairs);
}

}  // namespace

void monoclinicDominantZoneTest(Context& ctx) {
  ctx.report.writeFree(Channel::console, " Monoclinic dominant zone test  ");
  ZoneCandidateTable table;
  findZones(ctx, table);
  // The test lines and tolerances stay fixed through the test: one table
  // serves the count of every completed cell.
  const ScaledLineMatches& lines = scaledLineMatchesOf(ctx, LineMatchRule::everyLineStrictly);
  for (int i = 1; i <= table.count; ++i) {
    checkForInterrupt(ctx);
    completeZone(ctx, lines, table.rows[i]);
  }
  ctx.report.writeFree(Channel::console, " End of monoclinic dominant zone test ");
}

}  // namespace kavri
