#!/bin/sh
# The benchmark, in one command:
#
#   bench/run.sh [-n RUNS] [pattern.dat ...]
#
# Configures and builds the Release program and kavri_bench in build-bench,
# then for every pattern (default: tests/data/patterns/p*.dat) runs a full
# default search RUNS times (default 5) with the real kavri binary under
# /usr/bin/time, and once with kavri_bench for the number of trial forms each
# stage screened. Prints per pattern the median wall time, the peak memory,
# the trials per stage, their total and the trials per second, plus a total
# row, and writes the same figures to bench/results/<UTC date and time>.csv.
#
# Needs cmake, a C++20 compiler, /usr/bin/time (Debian: apt install
# time), GNU date and awk. The wall time is taken around each whole run with
# nanosecond resolution (the 10 ms steps of /usr/bin/time are too coarse for
# the short runs); the peak memory is /usr/bin/time's maximum resident set.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
runs=5
if [ "${1:-}" = "-n" ]; then
  runs=${2:?"-n needs a number of runs"}
  shift 2
fi
case $runs in '' | *[!0-9]* | 0) echo "bench/run.sh: RUNS must be a positive whole number" >&2; exit 2 ;; esac
[ -x /usr/bin/time ] || { echo "bench/run.sh: needs /usr/bin/time (Debian: apt install time)" >&2; exit 2; }
if [ $# -eq 0 ]; then set -- "$here"/tests/data/patterns/p*.dat; fi
for pattern in "$@"; do
  [ -r "$pattern" ] || { echo "bench/run.sh: cannot read $pattern" >&2; exit 2; }
done

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVRI_TESTS=OFF > /dev/null
cmake --build "$build" --target kavri kavri_bench -j 4 > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/bench/results"
csv="$here/bench/results/$(date -u +%Y-%m-%dT%H%M%SZ).csv"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One line per pattern: name wall_s peak_kB and the eight fields of kavri_bench after its wall time.
: > "$work/rows"
for pattern in "$@"; do
  name=$(basename "$pattern" .dat)
  : > "$work/walls"
  : > "$work/peaks"
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/peak" \
      "$build/kavri" "$pattern" "$work/long.out" "$work/short.out" < /dev/null > /dev/null 2>&1 || {
      echo "bench/run.sh: kavri failed on $pattern" >&2
      exit 1
    }
    end=$(date +%s%N)
    echo $((end - start)) >> "$work/walls"
    tail -1 "$work/peak" >> "$work/peaks"
    i=$((i + 1))
  done
  wall=$(median < "$work/walls")
  peak=$(sort -n "$work/peaks" | tail -1)
  figures=$("$build/bench/kavri_bench" "$pattern") || exit 1
  counts=$(echo "$figures" | cut -d, -f3-)
  echo "$name $wall $peak $counts" | tr ',' ' ' >> "$work/rows"
done

awk -v csv="$csv" -v runs="$runs" '
  function rate(trials, ns) { return ns > 0 ? sprintf("%.0f", trials / (ns / 1e9)) : "-" }
  function row(name, ns, kB, c, total) {
    printf "%-8s %8.3f %8.1f %8d %9d %9d %9d %10d %10d %10d %12s\n", name, ns / 1e9, kB / 1024,
      c[1], c[2], c[3], c[4], c[5], c[6], total, rate(total, ns)
    printf "%s,%.6f,%.1f,%d,%d,%d,%d,%d,%d,%d,%s\n", name, ns / 1e9, kB / 1024,
      c[1], c[2], c[3], c[4], c[5], c[6], total, rate(total, ns) > csv
  }
  BEGIN {
    printf "Median of %d runs per pattern; trials are the forms each stage screened.\n", runs
    printf "%-8s %8s %8s %8s %9s %9s %9s %10s %10s %10s %12s\n", "pattern", "wall_s", "peak_MB",
      "cubic", "tetrag", "hexag", "orthorh", "monocl", "triclin", "total", "trials_per_s"
    print "pattern,median_wall_s,peak_MB,cubic,tetragonal,hexagonal,orthorhombic,monoclinic,triclinic,total,trials_per_s" > csv
  }
  {
    for (s = 1; s <= 6; ++s) { c[s] = $(3 + s); sum[s] += c[s] }
    row($1, $2, $3, c, $10)
    wallSum += $2
    if ($3 > peakMax) peakMax = $3
    totalSum += $10
  }
  END { row("total", wallSum, peakMax, sum, totalSum) }
' "$work/rows"
echo "Written to ${csv#"$here"/}"
