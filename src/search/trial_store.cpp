// Storing trial cells in the trial table: best first, without duplicates.
#include "search/trial_store.h"

#include <cmath>
#include <utility>

namespace kavri {

namespace {

// Two forms closer than this in each compared value are taken as the same cell.
constexpr float duplicateTolerance = 0.00005f;
constexpr float duplicateVolumeTolerance = 0.05f;  // Å³, triclinic entries

bool sameValue(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

bool sameCoefficient(float a, float b, int relative) {
  if (relative == 0) return sameValue(a, b, duplicateTolerance);
  return sameValue(a, b, relativeDuplicateTolerance * std::fmax(std::fabs(a), std::fabs(b)));
}

// Whether the entry agrees with the trial in values(1)..values(lastCompared).
bool sameCoefficients(const TrialSolution& entry, const TrialSolution& trial, int lastCompared, int relative) {
  for (int v = 1; v <= lastCompared; ++v) {
    if (!sameCoefficient(entry.values[v], trial.values[v], relative)) return false;
  }
  return true;
}

// Whether some stored entry agrees with the trial in values(1)..values(lastCompared).
bool isDuplicate(const TrialTable& table, const TrialSolution& trial, int lastCompared, int relative) {
  for (int i = 1; i <= table.trialCount; ++i) {
    if (sameCoefficients(table.entries[i], trial, lastCompared, relative)) return true;
  }
  return false;
}

// Copies the count and values(1)..values(lastValue); slots beyond are left as they are.
void copyEntry(const TrialSolution& from, TrialSolution& to, int lastValue) {
  to.indexedLines = from.indexedLines;
  for (int v = 1; v <= lastValue; ++v) to.values[v] = from.values[v];
}

// Puts the trial at position p of a table holding at most capacity entries:
// the entries from p on move down one place and the last one falls out; at
// the last place the trial replaces what is there.
void insertAt(TrialTable& table, const TrialSolution& trial, int p, int capacity, int lastValue) {
  for (int j = capacity - 1; j >= p; --j) {
    copyEntry(table.entries[j], table.entries[j + 1], lastValue);
  }
  if (p < capacity && table.trialCount < capacity) ++table.trialCount;
  copyEntry(trial, table.entries[p], lastValue);
}

// Whether the trial goes before the entry: entries are ordered by indexed
// lines, and among equal counts by the key value, where
// ranksBefore(trialKey, entryKey) says the trial goes first.
template <class RanksBefore>
bool goesBefore(const TrialSolution& trial, const TrialSolution& entry, int keySlot,
                RanksBefore ranksBefore) {
  return entry.indexedLines < trial.indexedLines ||
         (entry.indexedLines == trial.indexedLines &&
          ranksBefore(trial.values[keySlot], entry.values[keySlot]));
}

// Whether insertTrial would change the table. Most trials of a long stage
// find a full table of better ones; for them this is all the work there is,
// since whether they duplicate an entry no longer matters.
template <class RanksBefore>
bool findsAPlace(const TrialTable& table, const TrialSolution& trial, int capacity, int keySlot,
                 RanksBefore ranksBefore) {
  if (table.trialCount <= 0 || table.trialCount < capacity) return true;
  for (int p = 1; p <= table.trialCount && p <= capacity; ++p) {
    if (goesBefore(trial, table.entries[p], keySlot, ranksBefore)) return true;
  }
  return false;
}

// The common insertion, in the order goesBefore gives.
template <class RanksBefore>
void insertTrial(TrialTable& table, const TrialSolution& trial, int capacity, int lastValue,
                 int keySlot, RanksBefore ranksBefore) {
  if (table.trialCount <= 0) {
    copyEntry(trial, table.entries[1], lastValue);
    table.trialCount = 1;
    return;
  }
  for (int p = 1; p <= table.trialCount && p <= capacity; ++p) {
    if (goesBefore(trial, table.entries[p], keySlot, ranksBefore)) {
      insertAt(table, trial, p, capacity, lastValue);
      return;
    }
  }
  if (table.trialCount < capacity) {
    ++table.trialCount;
    copyEntry(trial, table.entries[table.trialCount], lastValue);
  }
}

// A larger determinant is a smaller cell, which goes first among equal counts.
bool largerDeterminant(float trialKey, float entryKey) { return entryKey < trialKey; }
bool smallerVolume(float trialKey, float entryKey) { return entryKey > trialKey; }

}  // namespace

void storeTrial(Context& ctx, int indexedLines) {
  const SearchState& s = ctx.search;
  TrialSolution trial;
  trial.indexedLines = indexedLines;
  float* v = trial.values;
  switch (ctx.state.crystalSystem) {
    case tetragonal:
    case hexagonal:
      v[1] = s.X;
      v[2] = s.Y;
      v[3] = s.X;
      v[4] = s.X * s.Y * s.X;
      break;
    case orthorhombic: {
      // Descending order; on equal values X stays before Y and Z, Y before Z.
      float a = s.X, b = s.Y, c = s.Z;
      if (b > a) std::swap(a, b);
      if (c > b) std::swap(b, c);
      if (b > a) std::swap(a, b);
      v[1] = a;
      v[2] = b;
      v[3] = c;
      v[4] = s.X * s.Y * s.Z;
      break;
    }
    default:  // cubic
      v[1] = s.X;
      v[2] = s.X;
      v[3] = s.X;
      v[4] = s.X * s.X * s.X;
      break;
  }
  TrialTable& table = ctx.search.trials;
  if (!findsAPlace(table, trial, trialTableCapacity, 4, largerDeterminant)) return;
  if (isDuplicate(table, trial, 3, ctx.switches.relativeDuplicateTest)) return;
  insertTrial(table, trial, trialTableCapacity, 4, 4, largerDeterminant);
}

void storeMonoclinicTrial(Context& ctx, int indexedLines, float U) {
  const SearchState& s = ctx.search;
  TrialSolution trial;
  trial.indexedLines = indexedLines;
  float* v = trial.values;
  // The longer of the a and c axes goes first (the smaller coefficient last).
  v[1] = s.X >= s.Z ? s.X : s.Z;
  v[2] = s.Y;
  v[3] = s.X >= s.Z ? s.Z : s.X;
  v[4] = U;
  // The determinant of the form, Y·X·Z·sin²β, which falls as the cell grows.
  v[5] = s.Y * v[1] * v[3] * (1.0f - 0.25f * (U * U) / (s.X * s.Z));
  TrialTable& table = ctx.search.trials;
  if (!findsAPlace(table, trial, trialTableCapacity, 5, largerDeterminant)) return;
  if (isDuplicate(table, trial, 4, ctx.switches.relativeDuplicateTest)) return;
  insertTrial(table, trial, trialTableCapacity, 5, 5, largerDeterminant);
}

void storeTriclinicTrial(Context& ctx, float volume, float A11, float A22, float A33, float A12,
                         float A13, float A23, int indexedLines) {
  // Renumber the axes so that the diagonal coefficients descend; the mixed
  // coefficient of two axes goes with them. A stable order keeps equal
  // diagonals in their original order.
  const float diagonal[3] = {A11, A22, A33};
  const float mixed[3][3] = {{0.0f, A12, A13}, {A12, 0.0f, A23}, {A13, A23, 0.0f}};
  int axis[3] = {0, 1, 2};
  if (diagonal[axis[1]] > diagonal[axis[0]]) std::swap(axis[0], axis[1]);
  if (diagonal[axis[2]] > diagonal[axis[1]]) std::swap(axis[1], axis[2]);
  if (diagonal[axis[1]] > diagonal[axis[0]]) std::swap(axis[0], axis[1]);

  TrialSolution trial;
  trial.indexedLines = indexedLines;
  float* v = trial.values;
  v[1] = diagonal[axis[0]];
  v[2] = diagonal[axis[1]];
  v[3] = diagonal[axis[2]];
  v[4] = mixed[axis[0]][axis[1]];
  v[5] = mixed[axis[0]][axis[2]];
  v[6] = mixed[axis[1]][axis[2]];
  v[7] = volume;

  TrialTable& table = ctx.search.trials;
  if (!findsAPlace(table, trial, triclinicTrialTableCapacity, 7, smallerVolume)) return;
  for (int i = 1; i <= table.trialCount; ++i) {
    const TrialSolution& entry = table.entries[i];
    if (sameCoefficients(entry, trial, 3, ctx.switches.relativeDuplicateTest) &&
        sameValue(entry.values[7], v[7], duplicateVolumeTolerance)) {
      return;
    }
  }
  insertTrial(table, trial, triclinicTrialTableCapacity, 7, 7, smallerVolume);
}

}  // namespace kavri
