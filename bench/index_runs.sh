#!/bin/sh
# Whole runs of `kavri index`, as a user starts them:
#
#   bench/index_runs.sh [-n RUNS] [-j THREADS] [BUILD_DIR] [FILE ...]
#
# Runs `kavri index FILE --threads THREADS` RUNS times (default 3) per file
# (default: tests/data/patterns and patterns-robust), each timed from the
# creation of its process to its end by kavri_timed_run, and prints each
# file's median wall time, then the median over the files and the slowest.
# BUILD_DIR (default build) must hold kavri and bench/kavri_timed_run.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=3
threads=4
build="$here/build"
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=${2:?"-n needs a number of runs"}; shift 2 ;;
    -j) threads=${2:?"-j needs a number of threads"}; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -gt 0 ] && [ -d "$1" ] && [ -x "$1/kavri" ]; then build=$(cd "$1" && pwd); shift; fi
[ $# -gt 0 ] || set -- "$here"/tests/data/patterns/p*.dat "$here"/tests/data/patterns-robust/r*.dat
out=$(mktemp -d "${TMPDIR:-/tmp}/kavri-index-runs-XXXXXX")
trap 'rm -rf "$out"' EXIT INT TERM
for file in "$@"; do
  name=$(basename "$file")
  i=0
  while [ $i -lt "$runs" ]; do
    "$build/bench/kavri_timed_run" "$build/kavri" index "$file" --out "$out" --threads "$threads" | awk '{print $1}'
    i=$((i + 1))
  done | sort -n | awk -v name="$name" '{ t[NR] = $1 } END { printf "%-16s %8.4f\n", name, t[int((NR + 1) / 2)] / 1e9 }'
done | tee "$out/medians" 
sort -k2 -n "$out/medians" | awk '{ t[NR] = $2; n[NR] = $1 } END {
  printf "median over %d files: %.4f s; slowest: %.4f s (%s)\n", NR, t[int((NR + 1) / 2)], t[NR], n[NR] }'
