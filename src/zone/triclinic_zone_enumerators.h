// Index triples and line searches of the triclinic dominant zone test.
#pragma once

#include "core/quadratic_form.h"

namespace kavri {

// Triples with |h| <= maxH, |k| <= maxK, l <= maxL and h² + k² + l² <=
// maxSumSquares, h fastest through 0, 1, -1, 2, -2, .. (negative h only when
// k or l is not 0), then k likewise (negative only when l > 0), then l. Mode
// 0 starts at (0,0,1) (a layer above the zone), any other mode at (1,0,0).
struct BoundedTripleWalk {
  int maxH = 0, maxK = 0, maxL = 0, mode = 0, maxSumSquares = 0;
  int more = 0;  // 0 before the first triple and after the last
  int h = 0, k = 0, l = 0;

  BoundedTripleWalk(int maxH_, int maxK_, int maxL_, int mode_, int maxSumSquares_)
      : maxH(maxH_), maxK(maxK_), maxL(maxL_), mode(mode_), maxSumSquares(maxSumSquares_) {}

  // Advances to the next triple; false when the enumeration is exhausted.
  bool next();
};

// The first line from start to last that the partial form does not index, or
// 0 when it indexes all of them. Mode 2 (A23 still unknown) tries only
// triples with k·l = 0 and leaves A23 out; any other mode (A13 unknown) only
// triples with h·l = 0, leaving A13 out. Q is 1-based.
int nextLineOutsidePartialForm(const float* Q, const QuadraticForm& form, int start, int last,
                               int mode, float D1, float D2, float SSQTL);

}  // namespace kavri
