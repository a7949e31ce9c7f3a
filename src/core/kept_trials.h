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

// The trials of one part of a stage (a base-line set, say). The key holds
// everything the trials and their counts depend on, floats by their bits.
struct KeptTrials {
  std::vector<std::int32_t> key;
  std::vector<KeptTrial> trials;
};

// The same parts are solved again at the full volume after the half volume,
// and with every later reading of an unchanged data set; from the second
// time on a stage screens the kept trials instead of solving anew. The
// capacities bound the memory; a part beyond them is solved every time.
struct KeptTrialSets {
  static constexpr int maxSets = 32;
  static constexpr long long maxTrials = 1LL << 19;  // over all sets
  std::vector<KeptTrials> sets;
  long long trialsHeld = 0;
};

}  // namespace kavri
