#!/bin/sh
# Regenerates examples/pictures/: the picture, the page and the JSON result of `kavri index` for every example.
# Usage: tools/make-example-pictures.sh [BUILD_DIR]   (default build; the program is built there first)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" > /dev/null
cmake --build "$build" -j4 --target kavri > /dev/null
out=examples/pictures
mkdir -p "$out"
for data in examples/*.dat; do
  name=$(basename "$data" .dat)
  "$build/kavri" index "$data" --out "$out" > /dev/null
  # The search's own listings are not kept here: run the example to see them.
  rm -f "$out/$name.long" "$out/$name.short"
  echo "$out/$name.svg $out/$name.html $out/$name.json"
done
