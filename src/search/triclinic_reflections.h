// Walk over one reflection of each Friedel pair of a general (triclinic) form.
// Hot path: runs inside the triclinic count of every trial cell.
#pragma once

#include <cmath>

namespace kavri {

// Yields (1,0,0), (2,0,0) .. (hMax,0,0), (0,1,0), (1,1,0), (-1,1,0), ..: l from
// 0 to lMax, k negative only when l > 0, h negative only when k or l is not 0,
// so that of each pair (hkl), (-h-k-l) exactly one is met. The six terms of
// the form are kept and only those whose indices changed are recomputed.
struct TriclinicReflectionWalk {
  int hMax = 1, kMax = 1, lMax = 1;
  float A11 = 0.0f, A22 = 0.0f, A33 = 0.0f, A12 = 0.0f, A13 = 0.0f, A23 = 0.0f;
  int h = 0, k = 0, l = 0;
  float termH = 0.0f, termK = 0.0f, termL = 0.0f;    // A11·h², A22·k², A33·l²
  float termHK = 0.0f, termHL = 0.0f, termKL = 0.0f;  // A12·h·k, A13·h·l, A23·k·l

  // Back to (0,0,0): the next call yields the first reflection again.
  void restart() {
    h = k = l = 0;
    termH = termK = termL = termHK = termHL = termKL = 0.0f;
  }

  // Advances to the next reflection and gives its sin²θ; false at the end,
  // after which the walk starts again from (0,0,0).
  bool next(float& Qc) {
    bool kChanged = false, lChanged = false;  // h changes at every step
    if ((k < 0 ? -k : k) + l != 0 && h > 0) {
      h = -h;  // the partner with negative h
    } else if ((h < 0 ? -h : h) >= hMax) {
      h = 0;
      kChanged = true;
      if (l > 0 && k > 0) {
        k = -k;
      } else if ((k < 0 ? -k : k) >= kMax) {
        k = 0;
        if (l >= lMax) {
          restart();  // the next call begins a new walk
          return false;
        }
        ++l;
        lChanged = true;
      } else {
        k = (k < 0 ? -k : k) + 1;
      }
    } else {
      h = (h < 0 ? -h : h) + 1;
    }
    termH = A11 * static_cast<float>(h * h);
    if (kChanged) termK = A22 * static_cast<float>(k * k);
    if (lChanged) termL = A33 * static_cast<float>(l * l);
    termHK = A12 * static_cast<float>(h * k);
    termHL = A13 * static_cast<float>(h * l);
    if (kChanged || lChanged) termKL = A23 * static_cast<float>(k * l);
    Qc = termH + termK + termL + termHK + termHL + termKL;
    return true;
  }
};

// The smallest positive n with n² > ratio: the index bound of one axis.
inline int triclinicIndexBound(float ratio) {
  if (!(ratio >= 1.0f)) return 1;  // also catches NaN
  // Keeps n² within 32 bits; an admitted cell never comes near this.
  if (ratio > 1.0e9f) ratio = 1.0e9f;
  int n = static_cast<int>(std::sqrt(ratio));
  while (n > 1 && static_cast<float>((n - 1) * (n - 1)) > ratio) --n;
  while (static_cast<float>(n * n) <= ratio) ++n;
  return n;
}

}  // namespace kavri
