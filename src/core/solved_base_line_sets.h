// What the monoclinic general test keeps of each base-line set it has solved.
#pragma once

#include <cstdint>
#include <vector>

namespace kavri {

// A solved index set of the general test that passed every test that does
// not depend on the adaptive volume limit, in the order the test met it.
struct SolvedFourthLine {
  float X, Y, Z, U, determinant;
  std::uint16_t position;      // the fourth-line triple, numbered from 1 in the test's list
  std::int8_t indexedLines;    // its count for the key's IQ once counted, else −1
};

// One base-line set: the key holds everything its solutions and counts depend
// on (base values, index limits, coefficient limits, test lines, tolerances,
// IQ), floats by their bits.
struct SolvedBaseLineSet {
  std::vector<std::int32_t> key;
  std::vector<SolvedFourthLine> solutions;
};

// The same set is solved again by the full-volume repeat of the monoclinic
// stage and by every later reading of an unchanged data set; from the second
// time on the test screens the kept solutions instead of solving the index
// sets anew. The capacities bound the memory; a set beyond them is solved
// every time.
struct SolvedBaseLineSets {
  static constexpr int maxSets = 16;
  static constexpr long long maxSolutions = 1LL << 19;  // over all sets
  std::vector<SolvedBaseLineSet> sets;
  long long solutionsHeld = 0;
};

}  // namespace kavri
