// Phase 1 of the triclinic dominant zone test: two-dimensional zones through
// the first three lines.
#include "search/index_enumerators.h"
#include "zone/triclinic_zone_phases.h"
#include "zone/zone_arithmetic.h"

namespace kavri {

// Lines 1 to 3 take small index pairs (h, l); line 1 only (1,0), (2,0),
// (1,1) and (-1,1), which names the first axis of the zone after it.
void collectTriclinicZones(const Context& ctx, TriclinicZoneTable& table) {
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

}  // namespace kavri
