// The triclinic screening count, in reals and in two stages. Hot path: runs
// for every general trial form that passes the cell check.
#include "core/observed_pattern.h"
#include "search/indexed_line_count.h"
#include "search/triclinic_reflections.h"

namespace kavri {

namespace {

// Flags every line 1..lineCount that a reflection with sin²θ <= bound accounts for
// and returns how many are flagged. The lines ascend, so the scan for one
// reflection stops at the first line above it by more than the tolerance.
int countStage(const float* sst, int lineCount, float bound, TriclinicReflectionWalk& walk,
               float D1, float D2, float SSQTL) {
  bool flagged[maxObservedLines + 1];
  for (int i = 1; i <= lineCount; ++i) flagged[i] = false;
  walk.hMax = triclinicIndexBound(bound / walk.A11);
  walk.kMax = triclinicIndexBound(bound / walk.A22);
  walk.lMax = triclinicIndexBound(bound / walk.A33);
  walk.restart();
  float Qc = 0.0f;
  while (walk.next(Qc)) {
    if (Qc > bound) continue;
    const float tolerance = Qc < SSQTL ? D1 : D2;
    for (int i = 1; i <= lineCount; ++i) {
      const float difference = sst[i] - Qc;
      if (difference > tolerance) break;
      if (difference >= -tolerance) flagged[i] = true;
    }
  }
  int count = 0;
  for (int i = 1; i <= lineCount; ++i) count += flagged[i] ? 1 : 0;
  return count;
}

}  // namespace

int countIndexedLinesTriclinic(const float* sst, float A11, float A22, float A33, float A12,
                               float A13, float A23, float countBound, float D1, float D2,
                               float SSQTL, int N, int IQ) {
  if (N < 1) return 0;
  if (N > maxObservedLines) N = maxObservedLines;
  TriclinicReflectionWalk walk;
  walk.A11 = A11;
  walk.A22 = A22;
  walk.A33 = A33;
  walk.A12 = A12;
  walk.A13 = A13;
  walk.A23 = A23;
  // The first stage looks at about two thirds of the lines only, so that most
  // trials are rejected before the longer walk up to the last test line.
  const int firstStageLines = 2 * N / 3 + 3;
  if (firstStageLines <= 10) return countStage(sst, N, countBound, walk, D1, D2, SSQTL);
  const int firstCount = countStage(sst, firstStageLines, sst[firstStageLines], walk, D1, D2, SSQTL);
  if (firstStageLines - firstCount > N - IQ) return firstCount;
  return countStage(sst, N, countBound, walk, D1, D2, SSQTL);
}

}  // namespace kavri
