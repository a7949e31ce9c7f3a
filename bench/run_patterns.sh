#!/bin/sh
# Times whole runs of kavri on the bundled patterns: one line per pattern with
# the median wall and user time of N runs (default 3) and the peak memory.
# Usage: bench/run_patterns.sh [build-dir] [runs] [pattern ...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
runs=${2:-3}
shift 2 2>/dev/null || shift $#
binary="$build/kavri"
[ -x "$binary" ] || { echo "no program at $binary; build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: apt install time)" >&2; exit 2; }
if [ $# -eq 0 ]; then set -- "$here"/tests/data/patterns/p*.dat; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-10s %10s %10s %10s\n' pattern wall_s user_s peak_kB
for pattern in "$@"; do
  name=$(basename "$pattern" .dat)
  : > "$work/times"
  i=0
  while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%e %U %M' -a -o "$work/times" \
      "$binary" "$pattern" "$work/$name.long" "$work/$name.short" < /dev/null > /dev/null 2>&1 || true
    i=$((i + 1))
  done
  wall=$(awk '{ print $1 }' "$work/times" | median)
  user=$(awk '{ print $2 }' "$work/times" | median)
  peak=$(awk '{ print $3 }' "$work/times" | sort -n | tail -1)
  printf '%-10s %10s %10s %10s\n' "$name" "$wall" "$user" "$peak"
done
