// The triclinic screening count, in reals and in two stages. Hot path: runs
// for every general trial form that passes the cell check.
#include <limits>

#include "search/indexed_line_count.h"
#include "search/signal_check.h"
#include "search/triclinic_line_count_by_scan.h"
#include "search/triclinic_line_table.h"
#include "search/triclinic_reflections.h"

namespace kavri {

namespace {

// Four lanes, for the compiler's vector instructions on every target.
typedef float FloatLanes __attribute__((vector_size(16)));
typedef int IntLanes __attribute__((vector_size(16)));
constexpr int laneCount = 4;

FloatLanes loadLanes(const float* p) {
  FloatLanes v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Bit j set for lane j of the mask.
unsigned laneBits(IntLanes mask) {
#if defined(__SSE__)
  return static_cast<unsigned>(__builtin_ia32_movmskps(__builtin_bit_cast(FloatLanes, mask)));
#else
  return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
}

int flaggedLines(unsigned flags) {
  flags = flags - ((flags >> 1) & 0x55555555u);
  flags = (flags & 0x33333333u) + ((flags >> 2) & 0x33333333u);
  return static_cast<int>((((flags + (flags >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// Up to this index the product of two indices is exact in floats.
constexpr int maxLaneIndex = 2048;

// The flags of one stage, from the table: the values at most `bound` flag
// the lines of `stageLines` they reach.
struct TableStage {
  const TriclinicLineTable& table;
  float bound;
  unsigned stageLines;
  int enough;
  unsigned flags = 0;
  unsigned countedFlags = 0;

  void visit(float Qc) {
    if (Qc >= table.lowest && Qc <= bound) {
      flags |= triclinicLinesOf(table, Qc, triclinicBucket(table, Qc)) & stageLines;
    }
  }

  // Most values of a row lie above the bound: only the lanes within are looked up.
  void visitLanes(FloatLanes Qc) {
    unsigned lanes = laneBits((Qc >= table.lowest) & (Qc <= bound));
    if (lanes == 0) return;
    const IntLanes bucket =
        __builtin_convertvector((Qc - table.lowest) * table.bucketsPerUnit, IntLanes);
    for (; lanes != 0; lanes &= lanes - 1) {
      const int j = __builtin_ctz(lanes);
      const int b = bucket[j] < TriclinicLineTable::bucketCount - 1
                        ? bucket[j]
                        : TriclinicLineTable::bucketCount - 1;
      flags |= triclinicLinesOf(table, Qc[j], b) & stageLines;
    }
  }

  // Checked after every row; the count changes only with the flags.
  bool done() {
    if (flags == countedFlags) return false;
    countedFlags = flags;
    return flaggedLines(flags) >= enough;
  }
};

// Every reflection of the box, one of each Friedel pair, as the reflection
// walk meets them: row k = l = 0 with h = 1..hMax, then the rows (k, l) with
// h = 0, 1, −1, .. hMax, −hMax. Each term is the same product the walk forms
// and the sum is taken in the walk's order; along h four at a time, where
// h·k and h·l are exact in floats, so that A12·(h·k) is the walk's product,
// and for −h the two terms in h are the exact negatives of those for h.
// Returns the number of lines flagged, or `enough` once that many are.
int countStageInTable(const TriclinicLineTable& table, const TriclinicCoefficients& f,
                      int lineCount, float bound, int enough) {
  TableStage stage{table, bound, ((1u << lineCount) - 1u) << 1,
                   enough < lineCount ? enough : lineCount};
  if (stage.enough <= 0) return 0;
  const int hMax = triclinicIndexBound(bound / f.A11);
  const int kMax = triclinicIndexBound(bound / f.A22);
  const int lMax = triclinicIndexBound(bound / f.A33);
  // h = 1 .. hMax, then whole lanes of +∞, above every bound.
  constexpr int maxH = maxLaneIndex + laneCount;
  alignas(16) float hValue[maxH];
  alignas(16) float hTerm[maxH];
  for (int h = 1; h <= hMax + laneCount; ++h) {
    hValue[h - 1] = h <= hMax ? static_cast<float>(h) : 0.0f;
    hTerm[h - 1] = h <= hMax ? f.A11 * static_cast<float>(h * h)
                             : std::numeric_limits<float>::infinity();
  }
  for (int h = 1; h <= hMax; ++h) {
    const float termHK = f.A12 * static_cast<float>(h * 0);
    const float termHL = f.A13 * static_cast<float>(h * 0);
    stage.visit(hTerm[h - 1] + 0.0f + 0.0f + termHK + termHL + 0.0f);
  }
  if (stage.done()) return stage.enough;
  const float termH0 = f.A11 * static_cast<float>(0);
  const float termHK0 = f.A12 * static_cast<float>(0);
  const float termHL0 = f.A13 * static_cast<float>(0);
  for (int l = 0; l <= lMax; ++l) {
    const float termL = f.A33 * static_cast<float>(l * l);
    const float lFloat = static_cast<float>(l);
    auto row = [&](int k) {
      endRunOnInterruptSignal();
      const float termK = f.A22 * static_cast<float>(k * k);
      const float termKL = f.A23 * static_cast<float>(k * l);
      stage.visit(termH0 + termK + termL + termHK0 + termHL0 + termKL);
      const float kFloat = static_cast<float>(k);
      for (int h = 1; h <= hMax; h += laneCount) {
        const FloatLanes hs = loadLanes(hValue + h - 1);
        const FloatLanes termHK = f.A12 * (hs * kFloat);
        const FloatLanes termHL = f.A13 * (hs * lFloat);
        const FloatLanes diagonal = loadLanes(hTerm + h - 1) + termK + termL;
        stage.visitLanes(diagonal + termHK + termHL + termKL);
        stage.visitLanes(diagonal + -termHK + -termHL + termKL);
      }
      return stage.done();
    };
    // l = 0: k = 1, 2, .. kMax; l > 0: k = 0, 1, −1, .. kMax, −kMax.
    if (l > 0 && row(0)) return stage.enough;
    for (int k = 1; k <= kMax; ++k) {
      if (row(k)) return stage.enough;
      if (l > 0 && row(-k)) return stage.enough;
    }
  }
  return flaggedLines(stage.flags);
}

}  // namespace

int countIndexedLinesTriclinic(const TriclinicLineTable& table, float A11, float A22, float A33,
                               float A12, float A13, float A23, int IQ) {
  const TriclinicCoefficients f{A11, A22, A33, A12, A13, A23};
  const int N = table.lineCount;
  if (N < 1) return 0;
  const bool inLanes = triclinicIndexBound(table.countBound / A11) <= maxLaneIndex &&
                       triclinicIndexBound(table.countBound / A22) <= maxLaneIndex &&
                       triclinicIndexBound(table.countBound / A33) <= maxLaneIndex;
  if (!table.usable || !inLanes) {
    return countIndexedLinesTriclinicByScan(table.sst, f, table.countBound, table.D1, table.D2,
                                            table.SSQTL, N, IQ);
  }
  // The first stage looks at about two thirds of the lines only, so that most
  // trials are rejected before the longer walk up to the last test line.
  const int firstStageLines = 2 * N / 3 + 3;
  if (firstStageLines <= 10) return countStageInTable(table, f, N, table.countBound, N);
  // The first count matters only while it shows too many misses.
  const int firstStagePass = firstStageLines - N + IQ;
  const int firstCount = countStageInTable(table, f, firstStageLines,
                                           table.value[firstStageLines], firstStagePass);
  if (firstStageLines - firstCount > N - IQ) return firstCount;
  return countStageInTable(table, f, N, table.countBound, N);
}

int countIndexedLinesTriclinic(const float* sst, float A11, float A22, float A33, float A12,
                               float A13, float A23, float countBound, float D1, float D2,
                               float SSQTL, int N, int IQ) {
  const TriclinicCoefficients f{A11, A22, A33, A12, A13, A23};
  if (N < 1) return 0;
  if (N > TriclinicLineTable::maxLines) {
    return countIndexedLinesTriclinicByScan(sst, f, countBound, D1, D2, SSQTL, N, IQ);
  }
  TriclinicLineTable table;
  prepareTriclinicLineTable(sst, N, D1, D2, SSQTL, countBound, table);
  if (!table.usable) {
    return countIndexedLinesTriclinicByScan(sst, f, countBound, D1, D2, SSQTL, N, IQ);
  }
  return countIndexedLinesTriclinic(table, A11, A22, A33, A12, A13, A23, IQ);
}

}  // namespace kavri
