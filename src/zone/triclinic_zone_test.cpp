// Triclinic dominant zone test: for patterns whose first lines lie in one
// zone, take the best zones of the first three lines as the hk0 zone of a
// triclinic cell and complete it from lines outside the zone, taken with l = 1.
#include "zone/triclinic_zone_test.h"

#include "evaluate/quadratic_form_cell.h"
#include "search/index_enumerators.h"
#include "search/indexed_line_count.h"
#include "search/trial_arithmetic.h"
#include "search/trial_store.h"
#include "search/triclinic_trial_screen.h"
#include "zone/triclinic_zone_enumerators.h"
#include "zone/triclinic_zone_table.h"
#include "zone/zone_arithmetic.h"

namespace kavri {

namespace {

// Solution modes of a trial: which mixed coefficient the three extra lines
// left open.
constexpr int generalSolution = 0;
constexpr int a13Open = 1;  // all three triples with h = 0
constexpr int a23Open = 2;  // all three triples with k = 0

// Phase 1: zones p·m² + q·n² + r·m·n through lines 1 to 3 for small index pairs.
void collectZones(Context& ctx, TriclinicZoneTable& table) {
  const float* Q = ctx.pattern.sst;
  const float D1 = ctx.params.D1;
  int h1 = 0, l1 = 0;
  while (nextIndexPair(2, 2, 2, 2, h1, l1)) {
    if ((h1 < 0 ? -h1 : h1) < l1) continue;
    int h2 = 0, l2 = 0;
    while (nextIndexPair(2, 2, 3, 2, h2, l2)) {
      if (h2 == h1 && l2 == l1) continue;
      int h3 = 0, l3 = 0;
      while (nextIndexPair(2, 2, 3, 2, h3, l3)) {
        if (h3 == h2 && l3 == l2) continue;
        const int a1 = h1 * h1, b1 = l1 * l1, c1 = h1 * l1;
        const int a2 = h2 * h2, b2 = l2 * l2, c2 = h2 * l2;
        const int a3 = h3 * h3, b3 = l3 * l3, c3 = h3 * l3;
        const int det = integerDeterminant3(a1, b1, c1, a2, b2, c2, a3, b3, c3);
        if (det == 0) continue;
        const float fa1 = static_cast<float>(a1), fb1 = static_cast<float>(b1),
                    fc1 = static_cast<float>(c1);
        const float fa2 = static_cast<float>(a2), fb2 = static_cast<float>(b2),
                    fc2 = static_cast<float>(c2);
        const float fa3 = static_cast<float>(a3), fb3 = static_cast<float>(b3),
                    fc3 = static_cast<float>(c3);
        const float fdet = static_cast<float>(det);
        float p = determinant3(Q[1], fb1, fc1, Q[2], fb2, fc2, Q[3], fb3, fc3) / fdet;
        if (!(p > 0.0f)) continue;
        float q = determinant3(fa1, Q[1], fc1, fa2, Q[2], fc2, fa3, Q[3], fc3) / fdet;
        if (!(q > 0.0f)) continue;
        float r = determinant3(fa1, fb1, Q[1], fa2, fb2, Q[2], fa3, fb3, Q[3]) / fdet;
        if ((r < 0.0f ? -r : r) <= D1) r = 0.0f;
        insertTriclinicZoneCandidate(p, q, r, table);
      }
    }
  }
}

// The plausibility checks, the count and the storing of one complete form.
void acceptTrial(Context& ctx, const QuadraticForm& form) {
  const RunParameters& params = ctx.params;
  RunState& state = ctx.state;
  CellParameters cell;
  if (cellFromQuadraticForm(form, params.WAVE, state.crystalSystem, params.CEM,
                            state.adaptiveLimit, cell) == 0) {
    return;
  }
  if (!passesTriclinicDensity(params, state.detScale, cell.volume)) return;
  const float* Q = ctx.pattern.sst;
  const float bound = Q[params.USE] + params.D1 + params.D2;
  const int K = countIndexedLinesTriclinic(Q, form.A11, form.A22, form.A33, form.A12, form.A13,
                                           form.A23, bound, params.D1, params.D2, params.SSQTL,
                                           params.USE, params.IQ);
  if (K < params.IQ) return;
  adaptTriclinicVolumeLimit(ctx, cell.volume);
  state.solutionsTriclinic = state.solutionsTriclinic + 1;
  if (params.LIST != 0) {
    ctx.report.write(Channel::console,
                     R"(" K=" I2 " A,B,C=" 3F6.2 " AL,BE,GA=" 3F8.2 " VOL=" F7.1 " A**3")", K,
                     cell.a, cell.b, cell.c, printedAngle(cell.alpha), printedAngle(cell.beta),
                     printedAngle(cell.gamma), cell.volume);
  }
  storeTriclinicTrial(ctx, cell.volume, form.A11, form.A22, form.A33, form.A12, form.A13,
                      form.A23, K);
}

void reportIndexReturnedAsZero(Context& ctx) {
  ctx.report.writeFree(Channel::console, " INDEX RETURNED AS ZERO");
}

// The mixed coefficient left open, from the first line from e3 on that the
// partial form cannot index, tried with every small triple that involves it.
// False when no such line exists: the zone is abandoned.
bool completeFromFourthLine(Context& ctx, QuadraticForm& form, int e3, int mode) {
  const RunParameters& params = ctx.params;
  const float* Q = ctx.pattern.sst;
  const int e4 =
      nextLineOutsidePartialForm(Q, form, e3, params.USE, mode, params.D1, params.D2, params.SSQTL);
  if (e4 == 0) {
    reportIndexReturnedAsZero(ctx);
    return false;
  }
  BoundedTripleWalk d(3, 3, 1, 1, 9);
  while (d.next()) {
    const int h = d.h, k = d.k, l = d.l;
    const float known = form.A11 * static_cast<float>(h * h) +
                        form.A22 * static_cast<float>(k * k) +
                        form.A33 * static_cast<float>(l * l) + form.A12 * static_cast<float>(h * k);
    if (mode == a13Open) {
      if (h * l == 0) continue;
      form.A13 = (Q[e4] - (known + form.A23 * static_cast<float>(k * l))) /
                 static_cast<float>(h * l);
    } else {
      if (k * l == 0) continue;
      form.A23 = (Q[e4] - (known + form.A13 * static_cast<float>(h * l))) /
                 static_cast<float>(k * l);
    }
    acceptTrial(ctx, form);
  }
  return true;
}

// Remainder of a line e taken as (h, k, 1) after the zone's part.
float zoneRemainder(float observed, const QuadraticForm& form, int h, int k) {
  return observed - form.A11 * static_cast<float>(h * h) - form.A22 * static_cast<float>(k * k) -
         form.A12 * static_cast<float>(h * k);
}

// Phase 2 for one zone: the lines e1, e2, e3 outside it as (h, k, 1) give
// A33, A13 and A23.
void completeZone(Context& ctx, const TriclinicZoneCandidate& zone, QuadraticForm& form) {
  const RunParameters& params = ctx.params;
  const float* Q = ctx.pattern.sst;
  const int e1 = nextLineOutsideZone(Q, zone.major, zone.minor, zone.cross, 4, params.USE,
                                     params.D1, params.D2, params.SSQTL);
  const int e2 = e1 == 0 ? 0
                         : nextLineOutsideZone(Q, zone.major, zone.minor, zone.cross, e1 + 1,
                                               params.USE, params.D1, params.D2, params.SSQTL);
  const int e3 = e2 == 0 ? 0
                         : nextLineOutsideZone(Q, zone.major, zone.minor, zone.cross, e2 + 1,
                                               params.USE, params.D1, params.D2, params.SSQTL);
  if (e3 == 0) {
    reportIndexReturnedAsZero(ctx);
    return;
  }
  form.A11 = zone.major;
  form.A22 = zone.minor;
  form.A12 = zone.cross;
  BoundedTripleWalk a(2, 2, 1, 0, 6);
  while (a.next()) {
    const float Ra = zoneRemainder(Q[e1], form, a.h, a.k);
    BoundedTripleWalk b(2, 2, 1, 0, 6);
    while (b.next()) {
      if (b.h == a.h && b.k == a.k) continue;
      const float Rb = zoneRemainder(Q[e2], form, b.h, b.k);
      BoundedTripleWalk c(2, 2, 1, 0, 9);
      while (c.next()) {
        if ((c.h == a.h && c.k == a.k) || (c.h == b.h && c.k == b.k)) continue;
        const float Rc = zoneRemainder(Q[e3], form, c.h, c.k);
        if (a.h == 0 && b.h == 0 && c.h == 0) {
          const int dk = b.k - a.k;
          if (dk <= 0) continue;
          form.A33 = (Ra * static_cast<float>(b.k) - Rb * static_cast<float>(a.k)) /
                     static_cast<float>(dk);
          form.A23 = (Rb - Ra) / static_cast<float>(dk);
          form.A13 = 0.0f;
          if (!completeFromFourthLine(ctx, form, e3, a13Open)) return;
        } else if (a.k == 0 && b.k == 0 && c.k == 0) {
          const int dh = b.h - a.h;
          if (dh <= 0) continue;
          form.A33 = (Ra * static_cast<float>(b.h) - Rb * static_cast<float>(a.h)) /
                     static_cast<float>(dh);
          form.A13 = (Rb - Ra) / static_cast<float>(dh);
          form.A23 = 0.0f;
          if (!completeFromFourthLine(ctx, form, e3, a23Open)) return;
        } else {
          // Every extra line has l = 1: Rj = A33 + A13·hj + A23·kj.
          const float ha = static_cast<float>(a.h), ka = static_cast<float>(a.k);
          const float hb = static_cast<float>(b.h), kb = static_cast<float>(b.k);
          const float hc = static_cast<float>(c.h), kc = static_cast<float>(c.k);
          const float det = determinant3(1.0f, ha, ka, 1.0f, hb, kb, 1.0f, hc, kc);
          if (det == 0.0f) continue;
          const float A33 = determinant3(Ra, ha, ka, Rb, hb, kb, Rc, hc, kc) / det;
          if (!(A33 >= 0.0f)) continue;
          form.A33 = A33;
          form.A13 = determinant3(1.0f, Ra, ka, 1.0f, Rb, kb, 1.0f, Rc, kc) / det;
          form.A23 = determinant3(1.0f, ha, Ra, 1.0f, hb, Rb, 1.0f, hc, Rc) / det;
          acceptTrial(ctx, form);
        }
      }
    }
  }
}

}  // namespace

void triclinicDominantZoneTest(Context& ctx) {
  ctx.state.adaptiveLimit = ctx.params.VOL;
  ctx.state.adaptiveSum = 0.0f;
  ctx.state.adaptiveCount = 0;
  ctx.report.write({Channel::console, Channel::longOutput, Channel::condensed},
                   R"(" Triclinic dominant zone test ")");
  TriclinicZoneTable table;
  collectZones(ctx, table);
  QuadraticForm form;
  for (int i = 1; i <= table.count; ++i) completeZone(ctx, table.rows[i], form);
}

}  // namespace kavri
