// What a stage keeps of the trials it has solved, for the next time it meets the same inputs.
#pragma once

#include <cstdint>
#include <vector>

namespace kavri {

// A solved trial that passed every test that does not depend on the volume
// limit, in the order the stage met it.
struct KeptTrial {
  float X, Y, Z, U, determinant;
  std::uint16_t position;    // what the stage needs to name the trial's index triple, if anything
  std::int8_t indexedLines;  // its count for the key's IQ once counted, else −1
};

// The trials of one part of a stage (a base-line set, say): trials[first]
// onwards in the memory. The key holds everything the trials and their counts
// depend on, floats by their bits.
struct KeptTrials {
  std::vector<std::int32_t> key;
  long long first = 0;
  long long count = 0;
};

// The same parts are solved again at the full volume after the half volume,
// and with every later reading of an unchanged data set; from the second
// time on a stage screens the kept trials instead of solving anew. The
// capacities bound the memory; a part beyond them is solved every time.
// The trials of all sets lie one after another in one block, reserved at its
// full size on first use, so that it never moves and a page is touched only
// when a trial is written to it.
struct KeptTrialSets {
  static constexpr int maxSets = 32;
  static constexpr long long maxTrials = 1LL << 19;  // over all sets
  std::vector<KeptTrials> sets;
  std::vector<KeptTrial> trials;
};

}  // namespace kavri
