// Phase 2 of the triclinic dominant zone test: a zone completed to triclinic
// cells from the lines outside it.
#include "search/interrupt_check.h"
#include "search/trial_arithmetic.h"
#include "zone/triclinic_zone_enumerators.h"
#include "zone/triclinic_zone_phases.h"
#include "zone/triclinic_zone_steps.h"
#include "zone/zone_arithmetic.h"

namespace kavri {

namespace {

// When the triples of the three extra lines all have h = 0 (or all k = 0)
// they cannot fix A13 (A23); a fourth line gives it.
constexpr int a13Open = 1;  // all three triples with h = 0
constexpr int a23Open = 2;  // all three triples with k = 0

// The mixed coefficient left open, from the first line from e3 on that the
// partial form cannot index, tried with every small triple that involves it.
// False when no such line exists: the zone is abandoned.
bool completeFromFourthLine(Context& ctx, TriclinicZoneScreening& screening, QuadraticForm& form,
                            int e3, int mode) {
  const RunParameters& params = ctx.params;
  const float* Q = ctx.pattern.sst;
  const int e4 =
      nextLineOutsidePartialForm(Q, form, e3, params.USE, mode, params.D1, params.D2, params.SSQTL);
  if (e4 == 0) {
    reportIndexReturnedAsZero(ctx, screening);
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
    screenZoneTrial(ctx, screening, form);
  }
  return true;
}

// Remainder of a line e taken as (h, k, 1) after the zone's part.
float zoneRemainder(float observed, const QuadraticForm& form, int h, int k) {
  return observed - form.A11 * static_cast<float>(h * h) - form.A22 * static_cast<float>(k * k) -
         form.A12 * static_cast<float>(h * k);
}

// The (h, k) of the triples one extra line is tried with, in the walk's order,
// and the line's remainder after the zone's part for each.
struct ExtraLineTriples {
  static constexpr int capacity = 64;
  int count = 0;
  int h[capacity] = {};
  int k[capacity] = {};
  float remainder[capacity] = {};
};

void listExtraLineTriples(int maxSumSquares, float observed, const QuadraticForm& form,
                          ExtraLineTriples& triples) {
  BoundedTripleWalk walk(2, 2, 1, 0, maxSumSquares);
  triples.count = 0;
  while (walk.next() && triples.count < ExtraLineTriples::capacity) {
    const int i = triples.count++;
    triples.h[i] = walk.h;
    triples.k[i] = walk.k;
    triples.remainder[i] = zoneRemainder(observed, form, walk.h, walk.k);
  }
}

// The determinant of the rows (1 ha ka) (1 hb kb) (1 hc kc) in integers; the
// indices are small, so the single-precision value is this one exactly.
int indexDeterminant(int ha, int ka, int hb, int kb, int hc, int kc) {
  return (hb * kc - kb * hc) + ha * (kb - kc) + ka * (hc - hb);
}

}  // namespace

void completeTriclinicZone(Context& ctx, TriclinicZoneScreening& screening,
                           const TriclinicZoneCandidate& zone, QuadraticForm& form) {
  const RunParameters& params = ctx.params;
  const float* Q = ctx.pattern.sst;
  auto outside = [&](int from) {
    return nextLineOutsideZone(Q, zone.major, zone.minor, zone.cross, from, params.USE, params.D1,
                               params.D2, params.SSQTL);
  };
  const int e1 = outside(4);
  const int e2 = e1 == 0 ? 0 : outside(e1 + 1);
  const int e3 = e2 == 0 ? 0 : outside(e2 + 1);
  if (e3 == 0) {
    reportIndexReturnedAsZero(ctx, screening);
    return;
  }
  form.A11 = zone.major;
  form.A22 = zone.minor;
  form.A12 = zone.cross;
  // The triples and remainders do not change within the zone: listed once.
  ExtraLineTriples first, second, third;
  listExtraLineTriples(6, Q[e1], form, first);
  listExtraLineTriples(6, Q[e2], form, second);
  listExtraLineTriples(9, Q[e3], form, third);
  for (int ia = 0; ia < first.count; ++ia) {
    const int ah = first.h[ia], ak = first.k[ia];
    const float Ra = first.remainder[ia];
    for (int ib = 0; ib < second.count; ++ib) {
      checkForInterrupt(ctx);  // up to 64 trials between two checks
      const int bh = second.h[ib], bk = second.k[ib];
      if (bh == ah && bk == ak) continue;
      const float Rb = second.remainder[ib];
      for (int ic = 0; ic < third.count; ++ic) {
        const int ch = third.h[ic], ck = third.k[ic];
        if ((ch == ah && ck == ak) || (ch == bh && ck == bk)) continue;
        const float Rc = third.remainder[ic];
        if (ah == 0 && bh == 0 && ch == 0) {
          const int dk = bk - ak;
          if (dk <= 0) continue;
          form.A33 = (Ra * static_cast<float>(bk) - Rb * static_cast<float>(ak)) /
                     static_cast<float>(dk);
          form.A23 = (Rb - Ra) / static_cast<float>(dk);
          form.A13 = 0.0f;
          if (!completeFromFourthLine(ctx, screening, form, e3, a13Open)) return;
        } else if (ak == 0 && bk == 0 && ck == 0) {
          const int dh = bh - ah;
          if (dh <= 0) continue;
          form.A33 = (Ra * static_cast<float>(bh) - Rb * static_cast<float>(ah)) /
                     static_cast<float>(dh);
          form.A13 = (Rb - Ra) / static_cast<float>(dh);
          form.A23 = 0.0f;
          if (!completeFromFourthLine(ctx, screening, form, e3, a23Open)) return;
        } else {
          // Every extra line has l = 1: Rj = A33 + A13·hj + A23·kj.
          const int indexDet = indexDeterminant(ah, ak, bh, bk, ch, ck);
          if (indexDet == 0) continue;
          const float det = static_cast<float>(indexDet);
          const float ha = static_cast<float>(ah), ka = static_cast<float>(ak);
          const float hb = static_cast<float>(bh), kb = static_cast<float>(bk);
          const float hc = static_cast<float>(ch), kc = static_cast<float>(ck);
          const float A33 = determinant3(Ra, ha, ka, Rb, hb, kb, Rc, hc, kc) / det;
          if (!(A33 >= 0.0f)) continue;
          form.A33 = A33;
          form.A13 = determinant3(1.0f, Ra, ka, 1.0f, Rb, kb, 1.0f, Rc, kc) / det;
          form.A23 = determinant3(1.0f, ha, Ra, 1.0f, hb, Rb, 1.0f, hc, Rc) / det;
          screenZoneTrial(ctx, screening, form);
        }
      }
    }
  }
}

}  // namespace kavri
