// Fourth-line index sets of the monoclinic general test solved many at once,
// in groups of single-precision lanes (4, 8 or 16 wide). Hot path: runs for
// millions of index sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "search/monoclinic_solver.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The wide lanes never cross a call: every function that takes or gives
// them is inlined into the function compiled for their width.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kavri {

// W lanes for the compiler's vector instructions. Four run on every target;
// eight and sixteen are compiled only into functions for AVX2 and AVX-512
// (see monoclinic_solver_widths.h).
template <int W>
struct SolverLanes {
  typedef float Float __attribute__((vector_size(4 * W)));
  typedef int Mask __attribute__((vector_size(4 * W)));
};
template <int W>
using FloatLanesOf = typename SolverLanes<W>::Float;
template <int W>
using MaskLanesOf = typename SolverLanes<W>::Mask;

typedef FloatLanesOf<4> FloatLanes;
typedef MaskLanesOf<4> MaskLanes;
constexpr int solverLaneCount = 4;
constexpr int widestSolverLaneCount = 16;

// The candidates for base line four, in groups of lanes: h, k, l and the
// index row (h², k², l², h·l), all as floats. With no index above 5 every
// integer of the solve (products, minors, determinant) stays below 2^24 in
// magnitude, so float arithmetic on them is exact and gives the integers the
// scalar solver forms; a set with larger limits, or with a base value that is
// not positive, goes through that solver.
struct FourthLineLanes {
  static constexpr int maxExactIndex = 5;
  // h from −5 to 5, k and l from 0 to 5, padded to whole groups of the widest lanes.
  static constexpr int capacity =
      (11 * 6 * 6 + widestSolverLaneCount - 1) / widestSolverLaneCount * widestSolverLaneCount;
  alignas(64) float h[capacity];
  alignas(64) float k[capacity];
  alignas(64) float l[capacity];
  alignas(64) float row[4][capacity];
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

// Pads the last group of the widest lanes with zero rows, whose determinant 0
// fails every lane.
inline void closeFourthLineLanes(FourthLineLanes& lanes) {
  for (int n = lanes.count; n % widestSolverLaneCount != 0; ++n) {
    lanes.h[n] = lanes.k[n] = lanes.l[n] = 0.0f;
    for (int j = 0; j < 4; ++j) lanes.row[j][n] = 0.0f;
    lanes.position[n] = 0;
  }
}

// The cofactors of the solve with base lines 1 to 3 fixed, as floats (exact,
// see above): each cofactor of row i (1 to 3) for unknown J is a sum of the
// fourth row's entries times these coefficients, the cofactor of row 4 is a
// constant, and so is the determinant's expansion along row 4.
// For four lanes every number is held in all four, so that the solve reads
// it straight from memory; wider lanes broadcast a single float as they read
// it, which costs nothing there and keeps this small.
template <int W>
struct LaneCofactorsOf {
  using Number = std::conditional_t<W == 4, FloatLanesOf<4>, float>;
  Number coefficient[3][4][4];  // [row i − 1][unknown J][column]; column J is 0
  Number rowFourTerm[4];        // q4 · cofactor of row 4, per unknown
  Number determinant[4];        // the determinant is Σ row4[column] · this
  Number q[4];                  // q1, q2, q3 in slots 1 to 3
};
typedef LaneCofactorsOf<4> MonoclinicLaneCofactors;

namespace monoclinic_lanes_detail {

inline void store(FloatLanesOf<4>& to, float v) { to = FloatLanesOf<4>{v, v, v, v}; }
inline void store(float& to, float v) { to = v; }

// The scalar solver's minorWithout<J>(t, m) is Σ t[column] · (what this gives).
template <typename Number>
inline void minorWithoutCoefficients(int J, const int (&m)[6], int sign, Number (&k)[4]) {
  int c[4] = {0, 0, 0, 0};
  if (J == 0) c[1] = m[5], c[2] = -m[4], c[3] = m[3];
  if (J == 1) c[0] = m[5], c[2] = -m[2], c[3] = m[1];
  if (J == 2) c[0] = m[4], c[1] = -m[2], c[3] = m[0];
  if (J == 3) c[0] = m[3], c[1] = -m[1], c[2] = m[0];
  for (int column = 0; column < 4; ++column) {
    store(k[column], static_cast<float>(sign * c[column]));
  }
}

}  // namespace monoclinic_lanes_detail

namespace monoclinic_lanes_detail {

typedef int IntEight __attribute__((vector_size(32)));

// The coefficients of one row's cofactors (see minorWithoutCoefficients), all
// four unknowns at once: the same integers, picked from the row's 2×2 minors
// (slot 6 holds 0) and signed, then converted, eight at a time. The minors
// are read as eight ints in one load, the two beyond them (the cache's next
// member) cleared.
template <std::size_t offset>
inline void fillRowCoefficients(const MonoclinicSolverCache& cache, int rowSign,
                                float (&k)[4][4]) {
  static_assert(offset + sizeof(IntEight) <= sizeof(MonoclinicSolverCache));
  IntEight from;
  __builtin_memcpy(&from, reinterpret_cast<const char*>(&cache) + offset, sizeof from);
  from &= IntEight{-1, -1, -1, -1, -1, -1, 0, 0};
  // [J][column] in two halves, J = 0, 1 and J = 2, 3: the minor picked, and
  // the sign of the minor within the cofactor times the sign of unknown J.
  constexpr IntEight signLow = {1, 1, -1, 1, -1, -1, 1, -1};
  constexpr IntEight signHigh = {1, -1, 1, 1, -1, 1, -1, -1};
  const IntEight low =
      __builtin_shufflevector(from, from, 6, 5, 4, 3, 5, 6, 2, 1) * signLow * rowSign;
  const IntEight high =
      __builtin_shufflevector(from, from, 4, 2, 6, 0, 3, 1, 0, 6) * signHigh * rowSign;
  typedef float FloatEight __attribute__((vector_size(32)));
  const FloatEight lowFloats = __builtin_convertvector(low, FloatEight);
  const FloatEight highFloats = __builtin_convertvector(high, FloatEight);
  __builtin_memcpy(&k[0][0], &lowFloats, sizeof lowFloats);
  __builtin_memcpy(&k[2][0], &highFloats, sizeof highFloats);
}

}  // namespace monoclinic_lanes_detail

// From the cache refreshed for the current first three triples.
template <int W>
[[gnu::always_inline]] inline void prepareLaneCofactors(const MonoclinicSolverCache& cache,
                                                        const float (&q)[5],
                                                        LaneCofactorsOf<W>& m) {
  using monoclinic_lanes_detail::store;
  if constexpr (W == 4) {
    using monoclinic_lanes_detail::minorWithoutCoefficients;
    for (int J = 0; J < 4; ++J) {
      const int sign = (J % 2 == 0) ? 1 : -1;
      // unknown<J> of the scalar solver: c1 from rows 2, 3, c2 from rows 1, 3,
      // c3 from rows 1, 2.
      minorWithoutCoefficients(J, cache.minors23, sign, m.coefficient[0][J]);
      minorWithoutCoefficients(J, cache.minors13, -sign, m.coefficient[1][J]);
      minorWithoutCoefficients(J, cache.minors12, sign, m.coefficient[2][J]);
    }
  } else {
    using monoclinic_lanes_detail::fillRowCoefficients;
    fillRowCoefficients<offsetof(MonoclinicSolverCache, minors23)>(cache, 1, m.coefficient[0]);
    fillRowCoefficients<offsetof(MonoclinicSolverCache, minors13)>(cache, -1, m.coefficient[1]);
    fillRowCoefficients<offsetof(MonoclinicSolverCache, minors12)>(cache, 1, m.coefficient[2]);
  }
  // c4 of unknown<J> from the minors of rows 1 to 3.
  for (int J = 0; J < 4; ++J) {
    const int sign = (J % 2 == 0) ? 1 : -1;
    store(m.rowFourTerm[J], q[4] * static_cast<float>(-sign * cache.minors123[J]));
  }
  for (int column = 0; column < 4; ++column) {
    const int sign = column % 2 == 0 ? -1 : 1;
    store(m.determinant[column], static_cast<float>(sign * cache.minors123[column]));
  }
  for (int i = 1; i <= 3; ++i) store(m.q[i], q[i]);
}

// The four-lane form, as the tests call it.
inline void prepareLaneCofactors(const MonoclinicSolverCache& cache, const float (&q)[5],
                                 MonoclinicLaneCofactors& m) {
  prepareLaneCofactors<4>(cache, q, m);
}

// X, Y, Z and U of a group of candidates with the parts of the limits that do
// not change during the search, and bit j set when candidate j follows base
// line three (canFollow), has a regular system, U >= 0, X, Y, Z not below the
// minimum, beta within its limit and no edge beyond CEM. What remains is the
// determinant against the (adaptive) limit and the density window.
template <int W>
struct FourthLineSolutionsOf {
  FloatLanesOf<W> X, Y, Z, U, determinant;
  unsigned passed;
};
typedef FourthLineSolutionsOf<4> FourthLineSolutions;

namespace monoclinic_lanes_detail {

template <int W>
[[gnu::always_inline]] inline FloatLanesOf<W> load(const float* p) {
  FloatLanesOf<W> v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// A cofactor from its coefficients: the integer exactly, though a zero may
// come out as −0 (a product of a zero and a negative number).
template <int J, int W, typename Number>
[[gnu::always_inline]] inline FloatLanesOf<W> cofactor(const FloatLanesOf<W> (&row4)[4],
                                                       const Number (&k)[4]) {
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
template <int J, int W>
[[gnu::always_inline]] inline FloatLanesOf<W> unknown(const FloatLanesOf<W> (&row4)[4],
                                                      const LaneCofactorsOf<W>& m,
                                                      const FloatLanesOf<W>& det) {
  const FloatLanesOf<W> c1 = cofactor<J, W>(row4, m.coefficient[0][J]);
  const FloatLanesOf<W> c2 = cofactor<J, W>(row4, m.coefficient[1][J]);
  const FloatLanesOf<W> c3 = cofactor<J, W>(row4, m.coefficient[2][J]);
  return (m.q[1] * c1 + m.q[2] * c2 + m.q[3] * c3 + m.rowFourTerm[J] + 0.0f) / det;
}

// Bit j set for a true lane j. The wider masks narrow to bytes or halves
// for SSE2's movemask, which every x86-64 has; within the functions for AVX2
// and AVX-512 that takes a few instructions.
[[gnu::always_inline]] inline unsigned laneBits(MaskLanesOf<4> mask) {
  return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
}
#if defined(__x86_64__)
[[gnu::always_inline]] inline unsigned laneBits(const MaskLanesOf<8>& mask) {
  typedef short Halves __attribute__((vector_size(16)));
  const __m128i halves = (__m128i)__builtin_convertvector(mask, Halves);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(halves, halves))) & 0xffu;
}
[[gnu::always_inline]] inline unsigned laneBits(const MaskLanesOf<16>& mask) {
  typedef char Bytes __attribute__((vector_size(16)));
  return static_cast<unsigned>(_mm_movemask_epi8((__m128i)__builtin_convertvector(mask, Bytes)));
}
#endif

}  // namespace monoclinic_lanes_detail

// Every candidate of a closed list solved: X, Y, Z, U and the determinant of
// candidate n at n, and bit n % 64 of passed[n / 64] set when it passed the
// checks of the lanes (see FourthLineSolutionsOf).
struct FourthLineSolutionTable {
  static constexpr int capacity = FourthLineLanes::capacity;
  static constexpr int words = (capacity + 63) / 64;
  alignas(64) float X[capacity];
  alignas(64) float Y[capacity];
  alignas(64) float Z[capacity];
  alignas(64) float U[capacity];
  alignas(64) float determinant[capacity];
  std::uint64_t passed[words];
};

// The group solve and the loop over groups: portable here, and compiled again
// for the wider instruction sets in monoclinic_solver_widths.cpp.
namespace portable_lanes {
#include "search/monoclinic_fourth_line_group.inc"
}  // namespace portable_lanes

// The four-lane form, as the tests call it.
[[gnu::always_inline]] inline void solveFourFourthLines(const MonoclinicLaneCofactors& m,
                                                        const FourthLineLanes& lanes, int first,
                                                        const int (&t3)[3],
                                                        const MonoclinicLimits& limits,
                                                        FourthLineSolutions& out) {
  portable_lanes::solveFourthLineGroup<4>(m, lanes, first, t3, limits, out);
}

}  // namespace kavri

#pragma GCC diagnostic pop
