// Index triples and line searches of the triclinic dominant zone test.
#include "zone/triclinic_zone_enumerators.h"

namespace kavri {

namespace {

int magnitude(int v) { return v < 0 ? -v : v; }

}  // namespace

// Works like an odometer on the h, k, l left by the last call: h turns first, and k, then l, moves
// on once the index before it has run out and returned to 0. With maxH = 2, k = 0 and l = 1, h
// runs 0, 1, -1, 2, -2 before k becomes 1. Running out clears more, so a further call starts the
// walk again.
bool BoundedTripleWalk::next() {
  if (more == 0) {
    more = 1;
    if (mode == 0) {
      h = 0;
      k = 0;
      l = 1;
      return true;
    }
    h = 0;
    k = 0;
    l = 0;
  }
  for (;;) {
    // With k = l = 0, -h gives the same Q as h, so it is left out.
    if (magnitude(k) + l != 0 && h > 0) {
      h = -h;
    } else if (magnitude(h) < maxH) {
      h = magnitude(h) + 1;
    } else {
      h = 0;
      if (l > 0 && k > 0) {
        k = -k;
      } else if (magnitude(k) < maxK) {
        k = magnitude(k) + 1;
      } else {
        k = 0;
        if (l < maxL) {
          l = l + 1;
        } else {
          more = 0;
          return false;
        }
      }
    }
    // A triple over the limit is skipped without ending the walk: at limit 6, (2,2,1) sums to 9,
    // yet (0,-2,1) follows with 5.
    if (h * h + k * k + l * l <= maxSumSquares) return true;
  }
}

namespace {

bool partialFormIndexes(float observed, const QuadraticForm& form, int mode, float D1, float D2,
                        float SSQTL) {
  BoundedTripleWalk walk(3, 3, 1, 1, 10);
  while (walk.next()) {
    const int h = walk.h, k = walk.k, l = walk.l;
    float Qc = form.A11 * static_cast<float>(h * h) + form.A22 * static_cast<float>(k * k) +
               form.A33 * static_cast<float>(l * l) + form.A12 * static_cast<float>(h * k);
    if (mode == 2) {
      if (k * l != 0) continue;
      Qc = Qc + form.A13 * static_cast<float>(h * l);
    } else {
      if (h * l != 0) continue;
      Qc = Qc + form.A23 * static_cast<float>(k * l);
    }
    // The calculated value, not the observed one, selects the tolerance.
    const float tolerance = Qc <= SSQTL ? D1 : D2;
    const float difference = observed - Qc;
    if (difference <= tolerance && difference >= -tolerance) return true;
  }
  return false;
}

}  // namespace

int nextLineOutsidePartialForm(const float* Q, const QuadraticForm& form, int start, int last,
                               int mode, float D1, float D2, float SSQTL) {
  // Line numbers start at 1, which keeps 0 free to mean none found.
  for (int n = start < 1 ? 1 : start; n <= last; ++n) {
    if (!partialFormIndexes(Q[n], form, mode, D1, D2, SSQTL)) return n;
  }
  return 0;
}

}  // namespace kavri
