// Finding and keeping the trials a stage keeps for the next time it meets
// the same inputs (see core/kept_trials.h).
#pragma once

#include <cstdint>
#include <vector>

#include "core/context.h"

namespace kavri {

// Appends what every count of the stage depends on: the test lines, their
// limit, the tolerances and IQ.
void appendCountKey(const Context& ctx, std::vector<std::int32_t>& key);

inline std::int32_t keyBits(float v) {
  std::int32_t bits;
  __builtin_memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The kept trials with this key, or nullptr.
KeptTrials* findKeptTrials(KeptTrialSets& memory, const std::vector<std::int32_t>& key);

// Whether one more set of this many trials fits.
bool roomForKeptTrials(const KeptTrialSets& memory, long long trials);

// Adds a trial to the set being recorded and returns where it is kept; when
// the set outgrows the memory it is given up (record becomes nullptr).
KeptTrial* recordTrial(const KeptTrialSets& memory, KeptTrials*& record, const KeptTrial& trial);

// Keeps a completely recorded set (when there is room).
void keepTrials(KeptTrialSets& memory, KeptTrials&& set);

}  // namespace kavri
