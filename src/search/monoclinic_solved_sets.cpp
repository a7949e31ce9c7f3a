// Keys and room of the solved base-line sets of the monoclinic general test.
#include "search/monoclinic_solved_sets.h"

#include <bit>
#include <utility>

namespace kavri {

std::vector<std::int32_t> solvedSetKey(const Context& ctx) {
  const RunParameters& p = ctx.params;
  std::vector<std::int32_t> key;
  // Floats go in by bit pattern, so two keys match only when every value is bit for bit the same;
  // +0 and −0 count as different.
  auto bits = [](float v) { return std::bit_cast<std::int32_t>(v); };
  for (int i = 1; i <= 4; ++i) key.push_back(bits(ctx.search.baseValues[i]));
  for (const int limit : {p.MH1, p.MK1, p.ML1, p.MS1, p.MH2, p.MK2, p.ML2, p.MS2, p.MH3, p.MK3,
                          p.ML3, p.MS3, p.MH4, p.MK4, p.ML4, p.MS4}) {
    key.push_back(limit);
  }
  key.push_back(bits(p.minCoefficient));
  key.push_back(bits(p.monoBetaLimit));
  key.push_back(p.IQ);
  key.push_back(p.USE);
  key.push_back(ctx.pattern.sstScaledLimit);
  key.push_back(p.d1Scaled);
  key.push_back(p.d2Scaled);
  key.push_back(ctx.search.scaledSsqtl);
  // The 28 entries before this are always present and USE is among them, so keys with different
  // line counts can't match: the key has 28 + USE entries, USE capped at maxTestLines.
  for (int i = 1; i <= p.USE && i <= maxTestLines; ++i) key.push_back(ctx.pattern.sstScaled[i]);
  return key;
}

SolvedBaseLineSet* findSolvedSet(SolvedBaseLineSets& memory, const std::vector<std::int32_t>& key) {
  for (SolvedBaseLineSet& set : memory.sets) {
    // The result points at the element held in memory.sets, not at a copy.
    if (set.key == key) return &set;
  }
  return nullptr;
}

bool roomForSolvedSet(const SolvedBaseLineSets& memory, long long solutions) {
  // A set that fills the room exactly still fits; the solution total is bounded as well as the
  // number of sets.
  return static_cast<int>(memory.sets.size()) < SolvedBaseLineSets::maxSets &&
         memory.solutionsHeld + solutions <= SolvedBaseLineSets::maxSolutions;
}

void keepSolvedSet(SolvedBaseLineSets& memory, SolvedBaseLineSet&& set) {
  // Counted before the move below, which may leave set.solutions empty.
  const long long solutions = static_cast<long long>(set.solutions.size());
  // Without room the set is not moved from and the memory stays as it was. Keys are not compared
  // here; of two equal ones findSolvedSet returns the earlier.
  if (!roomForSolvedSet(memory, solutions)) return;
  memory.solutionsHeld += solutions;
  memory.sets.push_back(std::move(set));
}

}  // namespace kavri
