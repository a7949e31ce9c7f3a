#!/bin/sh
# Installs the Debian packages kavri builds and tests with; does nothing when they are all there.
set -eu
packages="cmake g++ make libgtest-dev nlohmann-json3-dev librsvg2-bin libxml2-utils libpng-dev gemmi-dev tao-pegtl-dev pybind11-dev python3-dev python3-pytest python3-numpy python3-dask python3-distributed dpkg-dev man-db libeigen3-dev libxy-dev libzip-dev libpugixml-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && apt-get install -y -qq $missing
else
  sudo apt-get update -qq && sudo apt-get install -y -qq $missing
fi
