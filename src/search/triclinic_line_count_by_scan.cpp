// The triclinic screening count with the test lines read one by one: for
// lines the line table cannot hold (out of order, or more than it has bits for).
#include "search/triclinic_line_count_by_scan.h"

#include "core/observed_pattern.h"
#include "search/signal_check.h"
#include "search/triclinic_line_table.h"
#include "search/triclinic_reflections.h"

namespace kavri {

namespace {

// The calculated lines of a stage lie in [0, bound]; that range is cut into
// this many slices, each with the first test line a value in it can reach.
constexpr int sliceCount = 16;

// The flags of one stage. A calculated line flags the test lines within its
// tolerance; the stage stops early once `enough` lines are flagged, because
// from there on its count no longer changes what the caller does.
struct StageFlags {
  const float* sst;
  int lineCount;
  float bound;
  float D1, D2, SSQTL;
  int enough;
  int count;
  bool flagged[maxObservedLines + 1];
  bool sliced = false;    // false: every scan starts at line 1
  float slicesPerUnit = 0.0f;  // sliceCount / bound
  float sliceStart[sliceCount];  // lower edge of each slice
  int firstLine[sliceCount];     // no line before it is within reach of the slice

  // True once enough lines are flagged: the walk can stop.
  bool visit(float Qc) {
    if (Qc > bound) return false;
    const float tolerance = Qc < SSQTL ? D1 : D2;
    for (int i = firstLineFor(Qc); i <= lineCount; ++i) {
      const float difference = sst[i] - Qc;
      if (difference > tolerance) break;
      if (difference >= -tolerance && !flagged[i]) {
        flagged[i] = true;
        if (++count >= enough) return true;
      }
    }
    return false;
  }

  // On ascending lines sst(i) − x never falls with i, and never rises with x.
  // So a line more than the larger tolerance below a slice's lower edge is
  // below every value in the slice by more than either tolerance: the scan
  // from line 1 would pass over it without flagging it (with a negative
  // tolerance nothing is ever flagged), and the scan may begin after it.
  void prepareSlices(bool ascending) {
    const float widest = D1 > D2 ? D1 : D2;
    sliced = ascending && bound > 1.0e-30f && bound <= 1.0e30f;
    if (!sliced) return;
    slicesPerUnit = static_cast<float>(sliceCount) / bound;
    const float width = bound / static_cast<float>(sliceCount);
    int i = 1;
    for (int s = 0; s < sliceCount; ++s) {
      sliceStart[s] = static_cast<float>(s) * width;
      while (i <= lineCount && sst[i] - sliceStart[s] < -widest) ++i;
      firstLine[s] = i;
    }
  }

  int firstLineFor(float Qc) const {
    if (!sliced || !(Qc >= 0.0f)) return 1;
    int s = static_cast<int>(Qc * slicesPerUnit);  // Qc <= bound: at most sliceCount
    if (s >= sliceCount) s = sliceCount - 1;
    while (s > 0 && sliceStart[s] > Qc) --s;  // the slice must start at or below Qc
    return firstLine[s];
  }
};

// Every reflection of the box, one of each Friedel pair, as the reflection
// walk meets them: row k = l = 0 with h = 1..hMax, then the rows (k, l) with
// h = 0, 1, −1, .. hMax, −hMax. Each term is the same product the walk forms
// and the sum is taken in the walk's order. For −h the two terms in h are the
// exact negatives of those for h (the float product is odd in each factor).
// Returns the number of lines flagged.
int walkBox(StageFlags& stage, const TriclinicCoefficients& f, int hMax, int kMax, int lMax) {
  for (int h = 1; h <= hMax; ++h) {
    const float termH = f.A11 * static_cast<float>(h * h);
    const float termHK = f.A12 * static_cast<float>(h * 0);
    const float termHL = f.A13 * static_cast<float>(h * 0);
    const float Qc = termH + 0.0f + 0.0f + termHK + termHL + 0.0f;
    if (stage.visit(Qc)) return stage.count;
  }
  const float termH0 = f.A11 * static_cast<float>(0);
  const float termHK0 = f.A12 * static_cast<float>(0);
  const float termHL0 = f.A13 * static_cast<float>(0);
  for (int l = 0; l <= lMax; ++l) {
    const float termL = f.A33 * static_cast<float>(l * l);
    for (int kStep = l == 0 ? 1 : 0; kStep <= (l == 0 ? kMax : 2 * kMax); ++kStep) {
      // l = 0: k = 1, 2, .. kMax; l > 0: k = 0, 1, −1, .. kMax, −kMax.
      const int k = l == 0 ? kStep : (kStep % 2 == 1 ? (kStep + 1) / 2 : -(kStep / 2));
      endRunOnInterruptSignal();
      const float termK = f.A22 * static_cast<float>(k * k);
      const float termKL = f.A23 * static_cast<float>(k * l);
      if (stage.visit(termH0 + termK + termL + termHK0 + termHL0 + termKL)) return stage.count;
      for (int h = 1; h <= hMax; ++h) {
        const float termH = f.A11 * static_cast<float>(h * h);
        const float termHK = f.A12 * static_cast<float>(h * k);
        const float termHL = f.A13 * static_cast<float>(h * l);
        const float diagonal = termH + termK + termL;
        if (stage.visit(diagonal + termHK + termHL + termKL)) return stage.count;
        if (stage.visit(diagonal + -termHK + -termHL + termKL)) return stage.count;
      }
    }
  }
  return stage.count;
}

// Flags every line 1..lineCount that a reflection with sin²θ <= bound accounts
// for and returns how many are flagged, or any number from `enough` on.
int countStage(const float* sst, int lineCount, bool ascending, float bound,
               const TriclinicCoefficients& f, float D1, float D2, float SSQTL, int enough) {
  StageFlags stage;
  stage.sst = sst;
  stage.lineCount = lineCount;
  stage.bound = bound;
  stage.D1 = D1;
  stage.D2 = D2;
  stage.SSQTL = SSQTL;
  stage.enough = enough < lineCount ? enough : lineCount;
  stage.count = 0;
  if (stage.enough <= 0) return 0;
  for (int i = 1; i <= lineCount; ++i) stage.flagged[i] = false;
  stage.prepareSlices(ascending);
  return walkBox(stage, f, triclinicIndexBound(bound / f.A11), triclinicIndexBound(bound / f.A22),
                 triclinicIndexBound(bound / f.A33));
}

}  // namespace

int countIndexedLinesTriclinicByScan(const float* sst, const TriclinicCoefficients& f,
                                     float countBound, float D1, float D2, float SSQTL, int N,
                                     int IQ) {
  if (N < 1) return 0;
  if (N > maxObservedLines) N = maxObservedLines;
  const bool ascending = linesAscend(sst, N);
  // The first stage looks at about two thirds of the lines only, so that most
  // trials are rejected before the longer walk up to the last test line.
  const int firstStageLines = 2 * N / 3 + 3;
  if (firstStageLines <= 10) {
    return countStage(sst, N, ascending, countBound, f, D1, D2, SSQTL, N);
  }
  // The first count matters only while it shows too many misses.
  const int firstStagePass = firstStageLines - N + IQ;
  const int firstCount = countStage(sst, firstStageLines, ascending, sst[firstStageLines], f, D1,
                                    D2, SSQTL, firstStagePass);
  if (firstStageLines - firstCount > N - IQ) return firstCount;
  return countStage(sst, N, ascending, countBound, f, D1, D2, SSQTL, N);
}

}  // namespace kavri
