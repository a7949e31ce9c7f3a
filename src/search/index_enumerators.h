// Resumable enumerators of trial index triples and pairs. The caller owns the
// current indices, starts them at zero and passes them back for the next ones.
#pragma once

namespace kavri {

// Next triple with h >= k (mode 0: also k >= l), l slowest and h fastest.
// Returns false (and zeroes the triple) when the enumeration has ended.
bool nextOrderedIndexTriple(int hMax, int kMax, int lMax, int sumMax, int mode,
                            int& h, int& k, int& l);

// Next triple with every index free from 0 to its maximum, h fastest; in
// mode 2 every triple with h·l != 0 is followed by its partner with -h.
bool nextIndexTriple(int hMax, int kMax, int lMax, int sumMax, int mode, int& h, int& k, int& l);

// Next index pair, first fastest, (0,0) excluded; in mode 2 each pair with
// first·second != 0 is followed by the same pair with the first index negative.
bool nextIndexPair(int maxFirst, int maxSecond, int maxSum, int mode, int& first, int& second);

}  // namespace kavri
