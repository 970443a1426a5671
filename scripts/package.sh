#!/usr/bin/env bash
# Builds the game in Release with Debian's hardening flags and makes its Debian
# package with CPack: antmeadow_VERSION_ARCH.deb in the build folder
# (build/package, or the one given), its dependencies read off the libraries
# the game links. Fails when lintian reports an error in it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/package}"
scripts/deps.sh --package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_TESTS=OFF \
    -DCMAKE_INSTALL_BINDIR=games \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# A link killed half way leaves a truncated program newer than its objects,
# which make would take as built: such a file goes, so it is linked again.
if [ -e "$build/antmeadow" ] && ! readelf -h "$build/antmeadow" >/dev/null 2>&1; then
  rm -f "$build/antmeadow"
fi
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/antmeadow_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/antmeadow_*.deb)
lintian --fail-on error "$deb"
echo "$deb"
