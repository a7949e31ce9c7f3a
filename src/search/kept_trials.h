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

// The trials of a kept set.
inline KeptTrial* keptTrialsBegin(KeptTrialSets& memory, const KeptTrials& set) {
  return memory.trials.data() + set.first;
}
inline KeptTrial* keptTrialsEnd(KeptTrialSets& memory, const KeptTrials& set) {
  return memory.trials.data() + set.first + set.count;
}

// The kept set with this key, or nullptr.
KeptTrials* findKeptTrials(KeptTrialSets& memory, const std::vector<std::int32_t>& key);

// Starts recording a set with this key; false when the memory holds no more sets.
bool startRecording(KeptTrialSets& memory, KeptTrials& set);

// Adds a trial to the set being recorded and returns where it is kept; when
// the memory is full the set is given up (record becomes nullptr).
KeptTrial* recordTrial(KeptTrialSets& memory, KeptTrials*& record, const KeptTrial& trial);

// Keeps a completely recorded set, or drops what was recorded of one given up.
void finishRecording(KeptTrialSets& memory, KeptTrials* record, KeptTrials&& set);

}  // namespace kavri
