// The best trial cells of the current search stage.
#pragma once

namespace kavri {

constexpr int trialTableCapacity = 5;           // cubic to monoclinic stages
constexpr int triclinicTrialTableCapacity = 10;  // triclinic stage

// One stored trial: its indexed test lines and values(1)..values(7) that
// describe its form (slot 0 unused); the meaning depends on the system.
struct TrialSolution {
  int indexedLines = 0;
  float values[8] = {};
};

// Entries 1..trialCount, best first.
struct TrialTable {
  int trialCount = 0;
  TrialSolution entries[triclinicTrialTableCapacity + 1] = {};
};

}  // namespace kavri
