#!/bin/sh
# What `cmake --install` and the Debian package put in place works from there: the program indexes an
# example, the manual page renders, the Python module imports and indexes.
#   installed_program_test.sh install|package BUILD EXAMPLES PYTHON SCAN
set -eu
mode=$1 build=$2 examples=$3 python=$4 scan=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/kavri-install-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

fail() { echo "FAILED: $*" >&2; exit 1; }

if [ "$mode" = install ]; then
  root="$work/prefix"
  cmake --install "$build" --prefix "$root" > "$work/install.log" || fail "cmake --install (see $work/install.log)"
else
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$work"/package/*.deb)
  dpkg-deb --info "$deb" | grep -q "Package: kavri" || fail "the package is not named kavri"
  dpkg-deb --extract "$deb" "$work/root"
  root="$work/root/usr"
fi

"$root/bin/kavri" index "$examples/tetragonal-rutile.dat" --out "$work/out" > "$work/console.txt" ||
  fail "the installed kavri index"
grep -q "tP, tetragonal primitive" "$work/console.txt" || fail "the installed program did not find rutile's cell"
test -s "$work/out/tetragonal-rutile.json" || fail "no NAME.json from the installed program"
# A binary scan goes through the reader program installed in libexec/kavri.
"$root/bin/kavri" index "$scan" --out "$work/out" > "$work/scan.txt" 2>&1 ||
  { cat "$work/scan.txt" >&2; fail "the installed program on a RAW scan"; }
grep -q "a Bruker RAW scan" "$work/scan.txt" || fail "the installed program did not read the RAW scan"

page="$root/share/man/man1/kavri.1"
test -s "$page" || fail "no manual page at $page"
MANWIDTH=80 man -l "$page" 2> "$work/man.err" | grep -q -- "--export cif" || fail "the manual page lacks --export"
test ! -s "$work/man.err" || { cat "$work/man.err" >&2; fail "the manual page renders with warnings"; }

module=$(find "$root" -name "__init__.py" -path "*/kavri/__init__.py" | head -n 1)
test -n "$module" || fail "no Python module installed under $root"
PYTHONPATH=$(dirname "$(dirname "$module")") "$python" -c "
import kavri, sys
assert kavri.__file__.startswith('$root'), kavri.__file__
best = kavri.index_file('$examples/tetragonal-rutile.dat').best
assert best.lattice == 'tP', best
" || fail "the installed Python module"
echo "installed program, manual page and module work ($mode)"
