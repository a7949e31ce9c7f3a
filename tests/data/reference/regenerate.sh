#!/bin/sh
# Rewrites the reference outputs of the bundled patterns from the program in
# BUILD_DIR (default build). Review the diff before committing: a changed
# reference means a changed report, and its commit message says why.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary="${1:-$here/../../../build}/kavri"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for pattern in "$here"/../patterns/p*.dat; do
  name=$(basename "$pattern" .dat)
  cp "$pattern" "$work/data.dat"
  (cd "$work" && "$binary" data.dat run.long run.short < /dev/null > /dev/null 2>&1) || true
  cp "$work/run.long" "$here/$name.long"
  cp "$work/run.short" "$here/$name.short"
done
