// The test lines prepared for the screening counts, as tables the search
// state keeps from stage to stage.
#pragma once

#include <vector>

#include "core/observed_pattern.h"

namespace kavri {

// How a calculated value c flags a test line of value v, with the tolerance t
// of c (the scaled D1 below the scaled SSQTL, the scaled D2 from there on).
enum class LineMatchRule {
  // |v − c| <= t, the lines read in their order and the reading stopped at the
  // first line more than t above c: the cubic, tetragonal and hexagonal counts
  // (on ascending lines the same flags as everyLine)
  ascendingScan,
  everyLine,          // |v − c| <= t on every line: the orthorhombic count
  everyLineStrictly,  // |v − c| < t on every line: the monoclinic count
};

// Once every reflection up to `bound` has been looked up, the lines of
// `lines` have all the flags they can get: no larger value flags them.
struct SettledLines {
  int bound = 0;
  unsigned lines = 0;
  int lineCount = 0;  // bits set in lines
};

// The lines each value from `lowest` up to the limit flags. Built once per
// stage (the values where a line comes into or goes out of reach, or the
// tolerance changes, cut the axis into runs of equal flags), then read for
// every reflection.
struct ScaledLineMatches {
  // Test lines lie at sin²θ 0.327 or below: 32761 values reach their limit.
  static constexpr int capacity = 1 << 17;
  static constexpr int maxStages = 2;
  static constexpr int maxIndexBound = 256;

  bool prepared = false;
  LineMatchRule rule = LineMatchRule::everyLine;
  int givenCount = 0;                // USE as given
  int lineCount = 0;                 // lines in use, at most maxTestLines
  int value[maxTestLines + 1] = {};  // their scaled sin²θ, 1-based, in the given order
  int limit = 0;                     // no value above it is counted
  int tolerance1 = 0, tolerance2 = 0, scaledSsqtl = 0;
  unsigned allLines = 0;  // bits 1..lineCount

  // Values lowest .. lowest + size − 1 are looked up in linesOf. Below
  // lowest no line is within reach; above the table (only for a limit beyond
  // the capacity) the lines are read one by one.
  int lowest = 0;
  int size = 0;
  bool wholeLimitInTable = false;  // lowest + size − 1 reaches the limit
  // Bit i: line i. Entry `size` flags nothing, for a lookup without a branch.
  std::vector<unsigned> linesOf;

  // Partial counts a screening count may stop after (bounds ascending).
  int stageCount = 0;
  SettledLines stage[maxStages];

  // limit / n² for n = 1 .. maxIndexBound − 1 (entry 0 above every capped
  // coefficient): the largest index whose square term stays within the limit,
  // found without a division per form.
  int indexBound[maxIndexBound] = {};
  // indexBound[n] four times over, for n up to lanedIndexBounds.
  static constexpr int lanedIndexBounds = 16;
  alignas(16) int indexBoundLanes[lanedIndexBounds + 1][4] = {};
};

// Line i is flagged by a value Qc when −t <= sst(i) − Qc <= t in single
// precision, t = D1 below SSQTL and D2 from there on. The rounded difference
// never rises as Qc grows, so the values that flag the line form one run of
// floats per tolerance; the ends of these runs and SSQTL cut the float axis
// into segments whose values all flag the same lines. Buckets of equal width
// over [lowest end, count bound] map a value to its segment, and a bucket
// that holds an end knows the first segment it meets.
struct TriclinicLineTable {
  static constexpr int maxLines = 31;  // line i is bit i; bit 0 marks a bucket holding an end
  static constexpr int maxEnds = 4 * maxLines + 1;
  static constexpr int bucketCount = 2048;

  bool prepared = false;  // from at most maxLines lines
  bool usable = false;    // ascending lines, a count bound above the lowest end
  const float* sst = nullptr;  // the lines as given (for a count without the table)
  int lineCount = 0;
  float value[maxLines + 1] = {};  // sst, 1-based
  float D1 = 0.0f, D2 = 0.0f, SSQTL = 0.0f;
  float countBound = 0.0f;

  int segmentCount = 0;
  float segmentStart[maxEnds + 2] = {};  // [0] is −∞, [segmentCount] is +∞
  unsigned segmentLines[maxEnds + 1] = {};

  float lowest = 0.0f;         // start of segment 1: below it no line is flagged
  float bucketsPerUnit = 0.0f;
  unsigned bucketLines[bucketCount] = {};  // the lines, or bit 0 for a bucket holding an end
  short bucketSegment[bucketCount] = {};   // for those: the first segment the bucket meets
};

// The tables of the current reading, one per rule of the scaled counts and
// one for the triclinic count; each is built again only when the lines or
// tolerances it was built from change.
struct TestLineTables {
  ScaledLineMatches scaled[3];  // by LineMatchRule
  TriclinicLineTable triclinic;
};

}  // namespace kavri
