// Keys, room and keeping of the trials the stages keep.
#include "search/kept_trials.h"

#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kavri {

// USE goes in ahead of the line values, so keys built from different numbers of lines differ
// before the lines are compared.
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

std::vector<std::int32_t> triclinicTestKey(const Context& ctx) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key = {p.USE,           p.IQ,           ctx.state.crystalSystem,
                                   keyBits(p.D1),   keyBits(p.D2),  keyBits(p.SSQTL),
                                   keyBits(p.WAVE), keyBits(p.CEM), keyBits(ctx.search.triclinicCountBound)};
  for (int i = 1; i <= p.USE && i <= maxObservedLines; ++i) key.push_back(keyBits(ctx.pattern.sst[i]));
  return key;
}

// The pointer leads into memory.sets, so a later finishRecording, which appends there, can
// invalidate it.
KeptTrials* findKeptTrials(KeptTrialSets& memory, const std::vector<std::int32_t>& key) {
  for (KeptTrials& set : memory.sets) {
    if (set.key == key) return &set;
  }
  return nullptr;
}

void reserveKeptTrialsOnLargePages(KeptTrialSets& memory) {
  if (memory.trials.capacity() != 0) return;
  memory.trials.reserve(KeptTrialSets::maxTrials);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a hint: where the system declines, the pages come one by one as before.
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return;
  const auto page = static_cast<std::uintptr_t>(pageSize);
  const auto start = reinterpret_cast<std::uintptr_t>(memory.trials.data());
  const std::uintptr_t end = start + memory.trials.capacity() * sizeof(KeptTrial);
  // Rounds inward to whole pages, since madvise needs an aligned start: with 4096-byte pages, a
  // start of 10000 gives 12288.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = end / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// The set's trials begin at the current end of the shared array. Reserving maxTrials up front
// keeps pointers from recordTrial valid, as recording never grows past that capacity.
bool startRecording(KeptTrialSets& memory, KeptTrials& set) {
  if (static_cast<int>(memory.sets.size()) >= KeptTrialSets::maxSets) return false;
  if (memory.trials.capacity() == 0) memory.trials.reserve(KeptTrialSets::maxTrials);
  set.first = static_cast<long long>(memory.trials.size());
  set.count = 0;
  return true;
}

// Trials of the set being recorded lie last, so cutting back to its first leaves earlier sets
// intact. The caller's pointer becomes null, which turns further recordTrial calls into no-ops.
void giveUpRecording(KeptTrialSets& memory, KeptTrials*& record) {
  // Too many: this set is solved again next time.
  memory.trials.resize(static_cast<size_t>(record->first));
  record = nullptr;
}

// A set joins memory.sets only here, so findKeptTrials never meets a half-recorded one.
void finishRecording(KeptTrialSets& memory, KeptTrials* record, KeptTrials&& set) {
  if (record == nullptr) return;
  memory.sets.push_back(std::move(set));
}

}  // namespace kavri
