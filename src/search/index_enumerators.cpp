// Resumable enumerators of the trial index triples and of the zone index pairs.
#include "search/index_enumerators.h"

namespace kavri {

// Steps through h >= k triples, l slowest; mode 0 keeps k >= l too, so each set
// of permuted indices is met once (cubic). Mode 1 leaves l free (tetragonal and
// hexagonal) and returns (0,0,l) without a sum test.
bool nextOrderedIndexTriple(int hMax, int kMax, int lMax, int sumMax, int mode,
                            int& h, int& k, int& l) {
  const int kOnEntry = k;
  while (h < hMax) {
    ++h;
    if (h < kOnEntry) continue;
    if (h + k + l <= sumMax) return true;
    break;
  }
  for (;;) {
    while (k < kMax) {
      ++k;
      h = k;
      if (h + k + l <= sumMax) return true;
    }
    if (l >= lMax) break;
    ++l;
    if (mode != 0) {
      h = 0;
      k = 0;
      return true;
    }
    h = l;
    k = l;
    if (h + k + l <= sumMax) return true;
  }
  h = 0;
  k = 0;
  l = 0;
  return false;
}

// Every index free from 0 to its maximum, h fastest. In mode 2 (monoclinic) a
// triple with h·l != 0 is followed by its -h partner, since (h0l) and (-h0l)
// differ when beta is not 90 degrees.
bool nextIndexTriple(int hMax, int kMax, int lMax, int sumMax, int mode, int& h, int& k, int& l) {
  if (mode == 2) {
    const int hl = h * l;
    if (hl > 0) {
      h = -h;
      return true;
    }
    if (hl < 0) h = -h;
  }
  if (h < hMax) {
    ++h;
    if (h + k + l <= sumMax) return true;
  }
  h = 0;
  if (k < kMax) {
    ++k;
    if (h + k + l <= sumMax) return true;
  }
  k = 0;
  if (l < lMax) {
    ++l;
    return true;
  }
  l = 0;
  return false;
}

bool nextIndexPair(int maxFirst, int maxSecond, int maxSum, int mode, int& first, int& second) {
  if (mode == 2) {
    const int product = first * second;
    if (product > 0) {
      first = -first;
      return true;
    }
    if (product < 0) first = -first;
  }
  if (first < maxFirst) {
    ++first;
    if (first + second <= maxSum) return true;
  }
  first = 0;
  if (second < maxSecond) {
    ++second;
    if (second <= maxSum) return true;
  }
  second = 0;
  return false;
}

}  // namespace kavri
