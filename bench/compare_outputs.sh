#!/bin/sh
# Byte-for-byte comparison of two builds of kavri, for changes that must not
# change a single output byte:
#
#   bench/compare_outputs.sh OLD_KAVRI NEW_KAVRI [pattern.dat ...]
#
# Runs both programs on every pattern (default: tests/data/patterns/p*.dat
# and tests/data/patterns-robust/r*.dat) under each of the card variants
# below, appended as one more card line before END*, and compares the long
# output, the condensed output and the console. Prints one line per
# difference and a summary; exits 1 if any output differs.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?"usage: bench/compare_outputs.sh OLD_KAVRI NEW_KAVRI [pattern.dat ...]"}
new=${2:?"usage: bench/compare_outputs.sh OLD_KAVRI NEW_KAVRI [pattern.dat ...]"}
shift 2
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
old=$(absolute "$old")
new=$(absolute "$new")
for program in "$old" "$new"; do
  [ -x "$program" ] || { echo "bench/compare_outputs.sh: $program is not an executable" >&2; exit 2; }
done
if [ $# -eq 0 ]; then set -- "$here"/tests/data/patterns/p*.dat "$here"/tests/data/patterns-robust/r*.dat; fi

# One variant per line: a name and the card text ("-" for none).
variants='default -
list LIST=1,
kavri4 SELECT=0, MONO=120, MONOSET=3,
select SELECT=3, MONO=115,
wide D1=0.0004, D2=0.0008,
narrow D1=0.000004, D2=0.0003,
vol90 VOL=-3000,
tric TRIC=1,
tric-list TRIC=1, LIST=1,
monogam MONOGAM=0,
iq IQ=14, NIX=2,
density DENS=3.5, MOLW=120,
short USE=12, IQ=10, SHORT=0,'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=0
differences=0
echo "$variants" > "$work/variants"
for pattern in "$@"; do
  [ -r "$pattern" ] || { echo "bench/compare_outputs.sh: cannot read $pattern" >&2; exit 2; }
  name=$(basename "$pattern" .dat)
  while read -r variant cards; do
    input="$work/$name.dat"
    if [ "$cards" = "-" ]; then
      cp "$pattern" "$input"
    else
      # The extra card goes in front of the END* line.
      awk -v cards="$cards" '/^END\*/ && !done { print cards; done = 1 } { print }' "$pattern" > "$input"
    fi
    for side in old new; do
      eval "program=\$$side"
      ( cd "$work" && "$program" "$name.dat" "$side.long" "$side.short" < /dev/null > "$side.console" 2>&1 ) || true
    done
    runs=$((runs + 1))
    for part in long short console; do
      if ! cmp -s "$work/old.$part" "$work/new.$part"; then
        echo "differs: $name $variant $part"
        differences=$((differences + 1))
      fi
    done
  done < "$work/variants"
done
echo "$runs runs, $differences differing outputs"
[ "$differences" -eq 0 ]
