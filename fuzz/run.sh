#!/bin/sh
# A fuzz run of every target, the four side by side: the three of the core
# seeded from the kept corpora, the bundled data sets and the bad-input
# cases, the peak-list readers from the peak-list fixtures, the scan readers
# from the measured scans and the peak-list fixtures.
# Usage: fuzz/run.sh [-k] [seconds per target, default 60]
#   -k  afterwards merge what the run found into the kept corpora
#       (tests/data/fuzz-corpus/<target>), which the test suite replays
#       through the real program, in the batch mode and through kavri index
#       (the peak-list target's through kavri index only, with the file name
#       and options that their first byte picks).
# Crash inputs land in fuzz/findings/; copy each into tests/data/bad-input/
# as a regression case once it is fixed. The peak-list target runs each list
# it reads through the search, the verdict and the writers;
# KAVRI_FUZZ_KNOWN_UTF8=1 in the environment lets it pass the JSON library's
# refusal of text that is not UTF-8, while that fault is known and open.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
keep=0
if [ "${1:-}" = "-k" ]; then
  keep=1
  shift
fi
seconds=${1:-60}
build="$here/build-fuzz"
targets="data_set control_cards whole_run peak_lists scans"
kept_targets="data_set control_cards whole_run peak_lists"
CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRI_FUZZ=ON -DKAVRI_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target fuzz_data_set fuzz_control_cards fuzz_whole_run fuzz_peak_lists fuzz_scans

mkdir -p "$here/fuzz/findings"
for target in $targets; do
  work="$here/fuzz/corpus-work/$target"
  kept="$here/tests/data/fuzz-corpus/$target"
  mkdir -p "$work" "$kept"
  if [ "$target" = peak_lists ]; then
    # Each fixture behind each of the four file names the first byte picks.
    n=0
    for f in "$here"/tests/data/peak-lists/* "$here"/examples/my-peaks.txt "$here"/tests/data/patterns/p01.dat; do
      for choice in 0 1 2 3; do
        { printf "\\$(printf '%03o' "$choice")"; cat "$f"; } > "$work/seed-$n-$choice"
      done
      n=$((n + 1))
    done
    cp "$kept"/* "$work"/ 2>/dev/null || true
  elif [ "$target" = scans ]; then
    # The first byte picks the file name; the scans behind the first name.
    n=0
    for f in "$here"/tests/data/scans/*.raw "$here"/tests/data/scans/*.XRA "$here"/tests/data/peak-lists/*; do
      { printf '\000'; cat "$f"; } > "$work/seed-$n"
      n=$((n + 1))
    done
    cp "$kept"/* "$work"/ 2>/dev/null || true
  else
    cp "$here"/tests/data/patterns/*.dat "$here"/examples/*.dat "$here"/tests/data/bad-input/* "$work"/
    cp "$kept"/* "$work"/ 2>/dev/null || true
  fi
  echo "== $target ($seconds s, log in fuzz/findings/$target.log)"
  "$build/fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$here/fuzz/findings/$target-" -print_final_stats=1 > "$here/fuzz/findings/$target.log" 2>&1 &
  pids="${pids:-} $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
for target in $targets; do
  grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|crash|deadly' "$here/fuzz/findings/$target.log" || true
done
if [ "$keep" = 1 ]; then
  for target in $kept_targets; do
    kept="$here/tests/data/fuzz-corpus/$target"
    "$build/fuzz/fuzz_$target" -merge=1 "$kept" "$here/fuzz/corpus-work/$target" > /dev/null 2>&1
  done
fi
exit $status
