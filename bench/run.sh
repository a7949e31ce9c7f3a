#!/bin/sh
# The benchmark, in one command:
#
#   bench/run.sh [-n RUNS] [--baseline REVISION] [--pgo] [pattern.dat ...]
#
# Configures and builds the Release program and kavri_bench in build-bench,
# then for every pattern (default: tests/data/patterns/p*.dat and
# tests/data/patterns-robust/r*.dat) runs a full default search RUNS times
# (default 5) with the real kavri binary under kavri_timed_run, and once with
# kavri_bench for the number of trial forms each stage screened. Prints per
# pattern the median wall time, the peak memory, the trials per stage, their
# total and the trials per second, plus a total row, and writes the same
# figures to bench/results/<UTC date and time>.csv.
#
# --baseline REVISION also builds that git revision of the program (in
# build-bench-baseline, from `git archive`) and runs it in turn with the
# current one, run by run (A B A B ...), so that both see the same machine;
# each row then carries the baseline's median and the ratio, and a last line
# gives the median over the patterns and the slowest pattern of each, with
# their ratios.
#
# --pgo builds the current program with profile-guided optimisation, trained
# on the bundled patterns (bench/pgo_build.sh).
#
# Needs cmake, a C++20 compiler, awk (and git for --baseline). Each run is
# timed by kavri_timed_run (bench/timed_run.cpp), from the creation of the
# process to its end with nanosecond resolution, so that no shell, `date` or
# /usr/bin/time start-up (about 4 ms on the machines here) is counted with
# it; the peak memory is the run's maximum resident set.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
runs=5
baseline=""
pgo=0
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=${2:?"-n needs a number of runs"}; shift 2 ;;
    --baseline) baseline=${2:?"--baseline needs a git revision"}; shift 2 ;;
    --pgo) pgo=1; shift ;;
    *) break ;;
  esac
done
case $runs in '' | *[!0-9]* | 0) echo "bench/run.sh: RUNS must be a positive whole number" >&2; exit 2 ;; esac
if [ $# -eq 0 ]; then set -- "$here"/tests/data/patterns/p*.dat "$here"/tests/data/patterns-robust/r*.dat; fi
for pattern in "$@"; do
  [ -r "$pattern" ] || { echo "bench/run.sh: cannot read $pattern" >&2; exit 2; }
done

if [ "$pgo" -eq 1 ]; then
  "$here/bench/pgo_build.sh" "$build" > /dev/null
else
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVRI_TESTS=OFF -DKAVRI_PGO=OFF > /dev/null
  cmake --build "$build" --target kavri kavri_bench kavri_timed_run -j 4 > /dev/null
fi
timer="$build/bench/kavri_timed_run"
program="$build/kavri"
baseProgram=""
if [ -n "$baseline" ]; then
  baseBuild="$here/build-bench-baseline"
  rm -rf "$baseBuild/source"
  mkdir -p "$baseBuild/source"
  git -C "$here" archive "$baseline" | tar -x -C "$baseBuild/source"
  cmake -S "$baseBuild/source" -B "$baseBuild/build" -DCMAKE_BUILD_TYPE=Release -DKAVRI_TESTS=OFF > /dev/null
  cmake --build "$baseBuild/build" --target kavri -j 4 > /dev/null
  baseProgram="$baseBuild/build/kavri"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/bench/results"
csv="$here/bench/results/$(date -u +%Y-%m-%dT%H%M%SZ).csv"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One timed run of a program on a pattern: appends the wall time (ns) to
# $work/walls.$2 and the peak (kB) to $work/peaks.$2.
timedRun() {
  figures=$("$timer" "$1" "$pattern" "$work/long.out" "$work/short.out") || {
    echo "bench/run.sh: $1 failed on $pattern" >&2
    exit 1
  }
  echo "${figures% *}" >> "$work/walls.$2"
  echo "${figures#* }" >> "$work/peaks.$2"
}

# One line per pattern: name wall_s peak_kB, the eight fields of kavri_bench
# after its wall time, and the baseline's wall (0 without one).
: > "$work/rows"
for pattern in "$@"; do
  name=$(basename "$pattern" .dat)
  : > "$work/walls.a"
  : > "$work/peaks.a"
  : > "$work/walls.b"
  i=0
  while [ "$i" -lt "$runs" ]; do
    timedRun "$program" a
    if [ -n "$baseProgram" ]; then timedRun "$baseProgram" b; fi
    i=$((i + 1))
  done
  wall=$(median < "$work/walls.a")
  peak=$(sort -n "$work/peaks.a" | tail -1)
  baseWall=0
  if [ -n "$baseProgram" ]; then baseWall=$(median < "$work/walls.b"); fi
  figures=$("$build/bench/kavri_bench" "$pattern") || exit 1
  counts=$(echo "$figures" | cut -d, -f3-)
  echo "$name $wall $peak $counts $baseWall" | tr ',' ' ' >> "$work/rows"
done

awk -v csv="$csv" -v runs="$runs" -v withBase="${baseProgram:+1}" '
  function rate(trials, ns) { return ns > 0 ? sprintf("%.0f", trials / (ns / 1e9)) : "-" }
  function row(name, ns, kB, c, total, baseNs) {
    printf "%-8s %8.3f %8.1f %8d %9d %9d %9d %10d %10d %10d %12s", name, ns / 1e9, kB / 1024,
      c[1], c[2], c[3], c[4], c[5], c[6], total, rate(total, ns)
    printf "%s,%.6f,%.1f,%d,%d,%d,%d,%d,%d,%d,%s", name, ns / 1e9, kB / 1024,
      c[1], c[2], c[3], c[4], c[5], c[6], total, rate(total, ns) > csv
    if (withBase) {
      printf " %9.3f %7.3f", baseNs / 1e9, ns / baseNs
      printf ",%.6f,%.4f", baseNs / 1e9, ns / baseNs > csv
    }
    printf "\n"
    printf "\n" > csv
  }
  function middle(v, n) { return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
  function sorted(v, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  }
  BEGIN {
    printf "Median of %d runs per pattern; trials are the forms each stage screened.\n", runs
    printf "%-8s %8s %8s %8s %9s %9s %9s %10s %10s %10s %12s", "pattern", "wall_s", "peak_MB",
      "cubic", "tetrag", "hexag", "orthorh", "monocl", "triclin", "total", "trials_per_s"
    printf "pattern,median_wall_s,peak_MB,cubic,tetragonal,hexagonal,orthorhombic,monoclinic,triclinic,total,trials_per_s" > csv
    if (withBase) {
      printf " %9s %7s", "base_s", "ratio"
      printf ",baseline_median_wall_s,ratio" > csv
    }
    printf "\n"
    printf "\n" > csv
  }
  {
    for (s = 1; s <= 6; ++s) { c[s] = $(3 + s); sum[s] += c[s] }
    row($1, $2, $3, c, $10, $11)
    wallSum += $2
    baseSum += $11
    if ($3 > peakMax) peakMax = $3
    totalSum += $10
    ++n
    a[n] = $2
    b[n] = $11
  }
  END {
    row("total", wallSum, peakMax, sum, totalSum, baseSum)
    if (withBase) {
      sorted(a, n)
      sorted(b, n)
      printf "median over %d patterns: %.4f s, baseline %.4f s, ratio %.3f; slowest: %.4f s, baseline %.4f s, ratio %.3f\n",
        n, middle(a, n) / 1e9, middle(b, n) / 1e9, middle(a, n) / middle(b, n), a[n] / 1e9, b[n] / 1e9, a[n] / b[n]
    }
  }
' "$work/rows"
echo "Written to ${csv#"$here"/}"
