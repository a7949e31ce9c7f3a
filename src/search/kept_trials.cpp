// Keys, room and keeping of the trials the stages keep.
#include "search/kept_trials.h"

#include <utility>

namespace kavri {

void appendCountKey(const Context& ctx, std::vector<std::int32_t>& key) {
  const RunParameters& p = ctx.params;
  key.push_back(p.IQ);
  key.push_back(p.USE);
  key.push_back(ctx.pattern.sstScaledLimit);
  key.push_back(p.d1Scaled);
  key.push_back(p.d2Scaled);
  key.push_back(ctx.search.scaledSsqtl);
  for (int i = 1; i <= p.USE && i <= maxTestLines; ++i) key.push_back(ctx.pattern.sstScaled[i]);
}

KeptTrials* findKeptTrials(KeptTrialSets& memory, const std::vector<std::int32_t>& key) {
  for (KeptTrials& set : memory.sets) {
    if (set.key == key) return &set;
  }
  return nullptr;
}

bool roomForKeptTrials(const KeptTrialSets& memory, long long trials) {
  return static_cast<int>(memory.sets.size()) < KeptTrialSets::maxSets &&
         memory.trialsHeld + trials <= KeptTrialSets::maxTrials;
}

KeptTrial* recordTrial(const KeptTrialSets& memory, KeptTrials*& record, const KeptTrial& trial) {
  if (record == nullptr) return nullptr;
  if (!roomForKeptTrials(memory, static_cast<long long>(record->trials.size()) + 1)) {
    record = nullptr;  // too many: this set is solved again next time
    return nullptr;
  }
  record->trials.push_back(trial);
  return &record->trials.back();
}

void keepTrials(KeptTrialSets& memory, KeptTrials&& set) {
  const long long trials = static_cast<long long>(set.trials.size());
  if (!roomForKeptTrials(memory, trials)) return;
  memory.trialsHeld += trials;
  memory.sets.push_back(std::move(set));
}

}  // namespace kavri
