#!/bin/sh
# A Release build with profile-guided optimisation, trained on the bundled patterns:
#
#   bench/pgo_build.sh [BUILD_DIR]      (default: build-pgo)
#
# Builds kavri with KAVRI_PGO=GENERATE, runs it on every pattern of
# tests/data/patterns and tests/data/patterns-robust, then builds kavri and
# kavri_bench again with KAVRI_PGO=USE in the same folder (the profile is
# named after the object files there). The outputs are the same as those of
# the plain Release build; only the speed differs. Prints the program's path.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-pgo"}
profile="$build/pgo-profile"
rm -rf "$profile"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVRI_TESTS=OFF -DKAVRI_PGO=GENERATE \
  "-DKAVRI_PGO_DIR=$profile" > /dev/null
cmake --build "$build" --target kavri -j 4 > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for pattern in "$here"/tests/data/patterns/p*.dat "$here"/tests/data/patterns-robust/r*.dat; do
  cp "$pattern" "$work/in.dat"
  ( cd "$work" && "$build/kavri" in.dat long.out short.out < /dev/null > /dev/null 2>&1 ) || {
    echo "bench/pgo_build.sh: the training run failed on $pattern" >&2
    exit 1
  }
done
cmake -S "$here" -B "$build" -DKAVRI_PGO=USE > /dev/null
cmake --build "$build" --target kavri kavri_bench kavri_timed_run -j 4 > /dev/null
echo "$build/kavri"
