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

// Everything the trials of a triclinic test, their cells and their counts
// depend on but the volume limit: the test lines and their bound, the
// tolerances, IQ, the wavelength, the largest edge and the crystal system.
std::vector<std::int32_t> triclinicTestKey(const Context& ctx);

// The trials of a kept set.
inline KeptTrial* keptTrialsBegin(KeptTrialSets& memory, const KeptTrials& set) {
  return memory.trials.data() + set.first;
}
inline KeptTrial* keptTrialsEnd(KeptTrialSets& memory, const KeptTrials& set) {
  return memory.trials.data() + set.first + set.count;
}

// The kept set with this key, or nullptr.
KeptTrials* findKeptTrials(KeptTrialSets& memory, const std::vector<std::int32_t>& key);

// Reserves the memory's room for trials (as the first recording would), and
// asks the system to back it with large pages: for the stage that keeps tens
// of thousands of trials, which would otherwise fault in page by page.
void reserveKeptTrialsOnLargePages(KeptTrialSets& memory);

// Starts recording a set with this key; false when the memory holds no more sets.
bool startRecording(KeptTrialSets& memory, KeptTrials& set);

// Gives up the set being recorded: the memory is full.
void giveUpRecording(KeptTrialSets& memory, KeptTrials*& record);

// Adds a trial to the set being recorded and returns where it is kept; when
// the memory is full the set is given up (record becomes nullptr). Inline:
// it runs for every solved trial of a set seen for the first time.
inline KeptTrial* recordTrial(KeptTrialSets& memory, KeptTrials*& record, const KeptTrial& trial) {
  if (record == nullptr) return nullptr;
  if (static_cast<long long>(memory.trials.size()) >= KeptTrialSets::maxTrials) {
    giveUpRecording(memory, record);
    return nullptr;
  }
  memory.trials.push_back(trial);
  ++record->count;
  return &memory.trials.back();
}

// Room for n more trials of the set being recorded, at the returned slot
// (their values to be written there); when the memory cannot hold all n the
// set is given up (record becomes nullptr), as adding them one by one would
// end, and nullptr is returned.
inline KeptTrial* recordTrials(KeptTrialSets& memory, KeptTrials*& record, int n) {
  if (record == nullptr) return nullptr;
  const long long size = static_cast<long long>(memory.trials.size());
  if (size + n > KeptTrialSets::maxTrials) {
    giveUpRecording(memory, record);
    return nullptr;
  }
  memory.trials.resize(static_cast<size_t>(size + n));
  record->count += n;
  return memory.trials.data() + size;
}

// Keeps a completely recorded set, or drops what was recorded of one given up.
void finishRecording(KeptTrialSets& memory, KeptTrials* record, KeptTrials&& set);

}  // namespace kavri
