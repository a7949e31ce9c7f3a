// The fourth-line solve at each lane width, each compiled for its
// instructions, and the choice among them at run time.
#include "search/monoclinic_solver_widths.h"

// The wide lanes never cross a call here (see monoclinic_solver_lanes.h); GCC
// warns of their ABI at the end of the file.
#pragma GCC diagnostic ignored "-Wpsabi"

// The wider lanes need GCC's targets per function; another compiler (clang,
// for the fuzz targets) keeps to the four lanes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KAVRI_WIDE_SOLVER_LANES 1
#endif

// glibc (2.34 on) has read the CPU's features, and whether the system saves
// the wider registers, before main; asking it costs no CPUID instruction,
// which traps to the hypervisor in a virtual machine. GCC's
// __builtin_cpu_supports would link a start-up routine that asks the CPU
// again on every run; it remains the way elsewhere.
#if defined(KAVRI_WIDE_SOLVER_LANES) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#if defined(CPU_FEATURE_ACTIVE) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define KAVRI_GLIBC_CPU_FEATURES 1
#endif
#endif
#endif

namespace kavri {

namespace {

void solveInFourLanes(const MonoclinicSolverCache& cache, const float (&q)[5],
                      const FourthLineLanes& lanes, const int (&t3)[3],
                      const MonoclinicLimits& limits, FourthLineSolutionTable& table) {
  portable_lanes::solveFourthLineCandidates<4>(cache, q, lanes, t3, limits, table);
}

}  // namespace

// Every float operation of the wider lanes is the one of the four lanes (no
// FMA: contraction is off), so they give the same bits.
#if defined(KAVRI_WIDE_SOLVER_LANES)
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2_lanes {
#include "search/monoclinic_fourth_line_group.inc"

namespace {
void solveInEightLanes(const MonoclinicSolverCache& cache, const float (&q)[5],
                       const FourthLineLanes& lanes, const int (&t3)[3],
                       const MonoclinicLimits& limits, FourthLineSolutionTable& table) {
  solveFourthLineCandidates<8>(cache, q, lanes, t3, limits, table);
}
}  // namespace
}  // namespace avx2_lanes
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512_lanes {
#include "search/monoclinic_fourth_line_group.inc"

namespace {
void solveInSixteenLanes(const MonoclinicSolverCache& cache, const float (&q)[5],
                         const FourthLineLanes& lanes, const int (&t3)[3],
                         const MonoclinicLimits& limits, FourthLineSolutionTable& table) {
  solveFourthLineCandidates<16>(cache, q, lanes, t3, limits, table);
}
}  // namespace
}  // namespace avx512_lanes
#pragma GCC pop_options
#endif

#if defined(KAVRI_WIDE_SOLVER_LANES)
namespace {

// Whether the CPU has the instructions and the system saves their registers.
bool runsAvx2() {
#if defined(KAVRI_GLIBC_CPU_FEATURES)
  return CPU_FEATURE_ACTIVE(AVX2);
#else
  return __builtin_cpu_supports("avx2");
#endif
}

bool runsAvx512f() {
#if defined(KAVRI_GLIBC_CPU_FEATURES)
  return CPU_FEATURE_ACTIVE(AVX512F);
#else
  return __builtin_cpu_supports("avx512f");
#endif
}

}  // namespace
#endif

FourthLineSolver fourthLineSolverOfWidth(int width) {
  if (width == 4) return solveInFourLanes;
#if defined(KAVRI_WIDE_SOLVER_LANES)
  if (width == 8 && runsAvx2()) return avx2_lanes::solveInEightLanes;
  if (width == 16 && runsAvx512f()) return avx512_lanes::solveInSixteenLanes;
#endif
  return nullptr;
}

int fastestFourthLineSolverWidth() {
  for (const int width : {16, 8}) {
    if (fourthLineSolverOfWidth(width) != nullptr) return width;
  }
  return 4;
}

}  // namespace kavri
