// The triclinic line table: the exact float ends of each line's runs, found
// by bisection over the ordered floats, and the buckets over them.
#include "search/triclinic_line_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kavri {

namespace {

// Floats in their order as integers, and back (NaN excluded).
std::int32_t orderOf(float x) {
  std::int32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
}

float floatOf(std::int32_t order) {
  const std::int32_t bits = order < 0 ? std::numeric_limits<std::int32_t>::min() - order : order;
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

constexpr float largest = std::numeric_limits<float>::max();

// The smallest finite float for which `holds` is true, given that it holds
// for every larger float once it holds; `largest` itself when it never holds
// below. Bisection over the ordered floats.
template <class Holds>
float firstHolding(Holds holds) {
  std::int64_t low = orderOf(-largest), high = orderOf(largest);
  if (holds(-largest)) return -largest;
  while (high - low > 1) {
    const std::int32_t middle = static_cast<std::int32_t>(low + (high - low) / 2);
    if (holds(floatOf(middle))) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return floatOf(static_cast<std::int32_t>(high));
}

// Adds the ends of the run of values Qc with −t <= s − Qc <= t, if any.
void addRunEnds(float s, float t, float* ends, int& n) {
  if (!(t >= 0.0f)) return;  // a negative or undefined tolerance flags nothing
  const float first = firstHolding([&](float Qc) { return s - Qc <= t; });
  // The last value with s − Qc >= −t is the one before the first with s − Qc < −t.
  const float firstAfter = firstHolding([&](float Qc) { return s - Qc < -t; });
  if (!(first < firstAfter)) return;
  ends[n++] = first;
  ends[n++] = firstAfter;
}

void cutIntoSegments(TriclinicLineTable& t) {
  float ends[TriclinicLineTable::maxEnds];
  int n = 0;
  if (!std::isnan(t.SSQTL)) ends[n++] = t.SSQTL;
  for (int i = 1; i <= t.lineCount; ++i) {
    addRunEnds(t.value[i], t.D1, ends, n);
    addRunEnds(t.value[i], t.D2, ends, n);
  }
  std::sort(ends, ends + n);
  n = static_cast<int>(std::unique(ends, ends + n) - ends);
  t.segmentStart[0] = -std::numeric_limits<float>::infinity();
  t.segmentLines[0] = triclinicLinesByScan(t, -largest);
  for (int j = 0; j < n; ++j) {
    t.segmentStart[j + 1] = ends[j];
    t.segmentLines[j + 1] = triclinicLinesByScan(t, ends[j]);
  }
  t.segmentCount = n + 1;
  t.segmentStart[t.segmentCount] = std::numeric_limits<float>::infinity();
}

// A bucket holds an end when the float just below the end falls in it too.
void fillBuckets(TriclinicLineTable& t) {
  constexpr int K = TriclinicLineTable::bucketCount;
  t.lowest = t.segmentStart[1];
  t.bucketsPerUnit = static_cast<float>(K) / (t.countBound - t.lowest);
  int endsBelow[K + 1] = {};   // ends whose bucket is below b, from b = 1 on
  bool holdsEnd[K] = {};
  for (int j = 1; j < t.segmentCount; ++j) {
    const float end = t.segmentStart[j];
    if (end > t.countBound) break;
    const int b = triclinicBucket(t, end);
    if (j > 1 && triclinicBucket(t, std::nextafter(end, -largest)) == b) holdsEnd[b] = true;
    ++endsBelow[b + 1];
  }
  int segment = 0;  // segments begun up to the start of bucket b
  for (int b = 0; b < K; ++b) {
    segment += endsBelow[b];
    const int atStart = segment + (endsBelow[b + 1] > 0 && !holdsEnd[b] ? 1 : 0);
    if (holdsEnd[b]) {
      t.bucketLines[b] = 1u;
      t.bucketSegment[b] = static_cast<short>(segment);
    } else {
      t.bucketLines[b] = t.segmentLines[atStart];
    }
  }
}

}  // namespace

bool linesAscend(const float* sst, int N) {
  for (int i = 2; i <= N; ++i) {
    if (!(sst[i] >= sst[i - 1])) return false;
  }
  return true;
}

unsigned triclinicLinesByScan(const TriclinicLineTable& t, float Qc) {
  const float tolerance = Qc < t.SSQTL ? t.D1 : t.D2;
  unsigned lines = 0;
  for (int i = 1; i <= t.lineCount; ++i) {
    const float difference = t.value[i] - Qc;
    if (difference > tolerance) break;
    if (difference >= -tolerance) lines |= 1u << i;
  }
  return lines;
}

void prepareTriclinicLineTable(const float* sst, int N, float D1, float D2, float SSQTL,
                               float countBound, TriclinicLineTable& t) {
  t.prepared = false;
  t.usable = false;
  t.sst = sst;
  t.lineCount = N;
  t.D1 = D1;
  t.D2 = D2;
  t.SSQTL = SSQTL;
  t.countBound = countBound;
  if (N < 1 || N > TriclinicLineTable::maxLines) return;
  for (int i = 1; i <= N; ++i) t.value[i] = sst[i];
  t.prepared = true;
  if (!linesAscend(sst, N)) return;
  for (int i = 1; i <= N; ++i) {
    if (!std::isfinite(sst[i])) return;
  }
  cutIntoSegments(t);
  if (t.segmentCount < 2 || !(t.countBound > t.segmentStart[1]) || !std::isfinite(t.countBound)) {
    return;
  }
  if (!std::isfinite(static_cast<float>(TriclinicLineTable::bucketCount) /
                     (t.countBound - t.segmentStart[1]))) {
    return;
  }
  fillBuckets(t);
  t.usable = true;
}

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool preparedFrom(const TriclinicLineTable& t, const float* sst, int N, float D1, float D2,
                  float SSQTL, float countBound) {
  if (!t.prepared || t.sst != sst || t.lineCount != N || !sameBits(t.D1, D1) ||
      !sameBits(t.D2, D2) || !sameBits(t.SSQTL, SSQTL) || !sameBits(t.countBound, countBound)) {
    return false;
  }
  for (int i = 1; i <= N; ++i) {
    if (!sameBits(t.value[i], sst[i])) return false;
  }
  return true;
}

}  // namespace

const TriclinicLineTable& triclinicLineTableOf(Context& ctx) {
  TriclinicLineTable& table = ctx.search.lineTables.triclinic;
  const RunParameters& p = ctx.params;
  const float* sst = ctx.pattern.sst;
  const float bound = ctx.search.triclinicCountBound;
  if (!preparedFrom(table, sst, p.USE, p.D1, p.D2, p.SSQTL, bound)) {
    prepareTriclinicLineTable(sst, p.USE, p.D1, p.D2, p.SSQTL, bound, table);
  }
  return table;
}

}  // namespace kavri
