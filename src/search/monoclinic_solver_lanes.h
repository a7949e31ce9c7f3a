// Four fourth-line index sets of the monoclinic general test solved at once,
// in single-precision lanes. Hot path: runs for millions of index sets.
#pragma once

#include "search/monoclinic_solver.h"

namespace kavri {

// Four lanes, for the compiler's vector instructions on every target.
typedef float FloatLanes __attribute__((vector_size(16)));
typedef int MaskLanes __attribute__((vector_size(16)));
constexpr int solverLaneCount = 4;

// The candidates for base line four, in groups of four lanes: h, k, l and the
// index row (h², k², l², h·l), all as floats. With no index above 5 every
// integer of the solve (products, minors, determinant) stays below 2^24 in
// magnitude, so float arithmetic on them is exact and gives the integers the
// scalar solver forms; a set with larger limits, or with a base value that is
// not positive, goes through that solver.
struct FourthLineLanes {
  static constexpr int maxExactIndex = 5;
  // h from −5 to 5, k and l from 0 to 5, padded to whole groups.
  static constexpr int capacity = 11 * 6 * 6 + solverLaneCount;
  alignas(16) float h[capacity];
  alignas(16) float k[capacity];
  alignas(16) float l[capacity];
  alignas(16) float row[4][capacity];
  int position[capacity];  // the candidate's number in the caller's list
  int count = 0;           // candidates; the group beyond them is padded
};

// Starts an empty list.
inline void clearFourthLineLanes(FourthLineLanes& lanes) { lanes.count = 0; }

inline void addFourthLineCandidate(FourthLineLanes& lanes, const int (&triple)[3],
                                   const int (&row)[4], int position) {
  const int n = lanes.count++;
  lanes.h[n] = static_cast<float>(triple[0]);
  lanes.k[n] = static_cast<float>(triple[1]);
  lanes.l[n] = static_cast<float>(triple[2]);
  for (int j = 0; j < 4; ++j) lanes.row[j][n] = static_cast<float>(row[j]);
  lanes.position[n] = position;
}

// Pads the last group with zero rows, whose determinant 0 fails every lane.
inline void closeFourthLineLanes(FourthLineLanes& lanes) {
  for (int n = lanes.count; n % solverLaneCount != 0; ++n) {
    lanes.h[n] = lanes.k[n] = lanes.l[n] = 0.0f;
    for (int j = 0; j < 4; ++j) lanes.row[j][n] = 0.0f;
    lanes.position[n] = 0;
  }
}

// The cofactors of the solve with base lines 1 to 3 fixed, as floats (exact,
// see above): each cofactor of row i (1 to 3) for unknown J is a sum of the
// fourth row's entries times these coefficients, the cofactor of row 4 is a
// constant, and so is the determinant's expansion along row 4.
// Every number is held in all four lanes, so that the solve reads it
// straight from memory.
struct MonoclinicLaneCofactors {
  FloatLanes coefficient[4][3][4];  // [unknown J][row i − 1][column]; column J is 0
  FloatLanes rowFourTerm[4];        // q4 · cofactor of row 4, per unknown
  FloatLanes determinant[4];        // the determinant is Σ row4[column] · this
  FloatLanes q[4];                  // q1, q2, q3 in slots 1 to 3
};

namespace monoclinic_lanes_detail {

// The scalar solver's minorWithout<J>(t, m) is Σ t[column] · (what this gives).
inline void minorWithoutCoefficients(int J, const int (&m)[6], int sign, FloatLanes (&k)[4]) {
  int c[4] = {0, 0, 0, 0};
  if (J == 0) c[1] = m[5], c[2] = -m[4], c[3] = m[3];
  if (J == 1) c[0] = m[5], c[2] = -m[2], c[3] = m[1];
  if (J == 2) c[0] = m[4], c[1] = -m[2], c[3] = m[0];
  if (J == 3) c[0] = m[3], c[1] = -m[1], c[2] = m[0];
  for (int column = 0; column < 4; ++column) {
    k[column] = FloatLanes{} + static_cast<float>(sign * c[column]);
  }
}

}  // namespace monoclinic_lanes_detail

// From the cache refreshed for the current first three triples.
inline void prepareLaneCofactors(const MonoclinicSolverCache& cache, const float (&q)[5],
                                 MonoclinicLaneCofactors& m) {
  using monoclinic_lanes_detail::minorWithoutCoefficients;
  for (int J = 0; J < 4; ++J) {
    const int sign = (J % 2 == 0) ? 1 : -1;
    // unknown<J> of the scalar solver: c1 from rows 2, 3, c2 from rows 1, 3,
    // c3 from rows 1, 2, c4 from the minors of rows 1 to 3.
    minorWithoutCoefficients(J, cache.minors23, sign, m.coefficient[J][0]);
    minorWithoutCoefficients(J, cache.minors13, -sign, m.coefficient[J][1]);
    minorWithoutCoefficients(J, cache.minors12, sign, m.coefficient[J][2]);
    m.rowFourTerm[J] = FloatLanes{} + q[4] * static_cast<float>(-sign * cache.minors123[J]);
  }
  for (int column = 0; column < 4; ++column) {
    const int sign = column % 2 == 0 ? -1 : 1;
    m.determinant[column] = FloatLanes{} + static_cast<float>(sign * cache.minors123[column]);
  }
  for (int i = 1; i <= 3; ++i) m.q[i] = FloatLanes{} + q[i];
}

// X, Y, Z and U of four candidates with the parts of the limits that do not
// change during the search, and bit j set when candidate j follows base line
// three (canFollow), has a regular system, U >= 0, X, Y, Z not below the
// minimum, beta within its limit and no edge beyond CEM. What remains is the
// determinant against the (adaptive) limit and the density window.
struct FourthLineSolutions {
  FloatLanes X, Y, Z, U, determinant;
  unsigned passed;
};

namespace monoclinic_lanes_detail {

inline FloatLanes load(const float* p) {
  FloatLanes v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// A cofactor from its coefficients: the integer exactly, though a zero may
// come out as −0 (a product of a zero and a negative number).
template <int J>
[[gnu::always_inline]] inline FloatLanes cofactor(const FloatLanes (&row4)[4],
                                                  const FloatLanes (&k)[4]) {
  if constexpr (J == 0) return row4[1] * k[1] + row4[2] * k[2] + row4[3] * k[3];
  if constexpr (J == 1) return row4[0] * k[0] + row4[2] * k[2] + row4[3] * k[3];
  if constexpr (J == 2) return row4[0] * k[0] + row4[1] * k[1] + row4[3] * k[3];
  return row4[0] * k[0] + row4[1] * k[1] + row4[2] * k[2];
}

// unknown<J> of the scalar solver: the same cofactors, the same float sum in
// the same order, the same division. A −0 cofactor changes the sum only when
// every term is zero; then the scalar sum is +0 (the base values are
// positive), and adding +0, which leaves any other value as it is, makes the
// lanes' sum +0 too.
template <int J>
[[gnu::always_inline]] inline FloatLanes unknown(const FloatLanes (&row4)[4],
                                                 const MonoclinicLaneCofactors& m, FloatLanes det) {
  const FloatLanes c1 = cofactor<J>(row4, m.coefficient[J][0]);
  const FloatLanes c2 = cofactor<J>(row4, m.coefficient[J][1]);
  const FloatLanes c3 = cofactor<J>(row4, m.coefficient[J][2]);
  return (m.q[1] * c1 + m.q[2] * c2 + m.q[3] * c3 + m.rowFourTerm[J] + 0.0f) / det;
}

inline unsigned laneBits(MaskLanes mask) {
  return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
}

}  // namespace monoclinic_lanes_detail

// Candidates first .. first + 3 against base lines 1 to 3 (their cofactors)
// and base line three's triple t3; the limits are those of the search.
[[gnu::always_inline]] inline void solveFourFourthLines(const MonoclinicLaneCofactors& m,
                                                        const FourthLineLanes& lanes, int first,
                                                        const int (&t3)[3],
                                                        const MonoclinicLimits& limits,
                                                        FourthLineSolutions& out) {
  using namespace monoclinic_lanes_detail;
  const FloatLanes row4[4] = {load(lanes.row[0] + first), load(lanes.row[1] + first),
                              load(lanes.row[2] + first), load(lanes.row[3] + first)};
  const FloatLanes det = row4[0] * m.determinant[0] + row4[1] * m.determinant[1] +
                         row4[2] * m.determinant[2] + row4[3] * m.determinant[3];
  const float minimum = limits.minimum;
  out.U = unknown<3>(row4, m, det);
  out.X = unknown<0>(row4, m, det);
  out.Y = unknown<1>(row4, m, det);
  out.Z = unknown<2>(row4, m, det);
  MaskLanes ok = (det != 0.0f) & ~(out.U < 0.0f) & ~(out.X < minimum) & ~(out.Y < minimum) &
                 ~(out.Z < minimum);
  // passesMonoclinicLimits up to the determinant limit, in its operations.
  const FloatLanes g = out.U * out.U / (out.X * out.Z);
  const FloatLanes s = 1.0f - 0.25f * g;
  out.determinant = out.Y * out.X * out.Z * s;
  ok &= ~(g - limits.monoBetaLimit > 0.0f) & ~(out.X * s < minimum) & ~(out.Z * s < minimum);
  // canFollow(t3, candidate): h3 < 0, or l3 < l, or k3 < k, or h3 < |h|.
  if (t3[0] >= 0) {
    const FloatLanes h = load(lanes.h + first);
    const FloatLanes absoluteH = h < 0.0f ? -h : h;
    ok &= (static_cast<float>(t3[2]) < load(lanes.l + first)) |
          (static_cast<float>(t3[1]) < load(lanes.k + first)) |
          (static_cast<float>(t3[0]) < absoluteH);
  }
  out.passed = laneBits(ok);
}

}  // namespace kavri
