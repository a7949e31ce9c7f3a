#!/bin/sh
# A short fuzz run of every target, seeded from the bundled data sets.
# Usage: fuzz/run.sh [seconds per target, default 60]
# Crash inputs land in fuzz/findings/; copy each into tests/data/bad-input/
# as a regression case once it is fixed.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"
CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRI_FUZZ=ON -DKAVRI_TESTS=OFF >/dev/null
cmake --build "$build" -j"${KAVRI_BUILD_JOBS:-$(nproc)}" --target fuzz_data_set fuzz_control_cards fuzz_whole_run fuzz_peak_lists

corpus="$here/fuzz/corpus-work"
mkdir -p "$corpus" "$here/fuzz/findings"
cp "$here"/tests/data/patterns/*.dat "$here"/examples/*.dat "$corpus"/
# The peak-list target reads its first byte as the format and options: its
# seeds are the peak-list fixtures behind a byte for each file name.
peaks="$here/fuzz/corpus-peaks"
mkdir -p "$peaks"
n=0
for f in "$here"/tests/data/peak-lists/* "$here"/examples/my-peaks.txt "$here"/tests/data/patterns/p01.dat; do
  for choice in 0 1 2 3; do
    { printf "\\$(printf '%03o' "$choice")"; cat "$f"; } > "$peaks/seed-$n-$choice"
  done
  n=$((n + 1))
done
[ -d "$here/tests/data/bad-input" ] && cp "$here"/tests/data/bad-input/* "$corpus"/ 2>/dev/null || true

status=0
for target in fuzz_data_set fuzz_control_cards fuzz_whole_run fuzz_peak_lists; do
  echo "== $target ($seconds s)"
  seeds=$corpus
  [ "$target" = fuzz_peak_lists ] && seeds=$peaks
  "$build/fuzz/$target" "$seeds" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$here/fuzz/findings/$target-" -print_final_stats=1 || status=1
done
exit $status
