#!/usr/bin/env bash
# Where the page's main thread spends a frame of the largest colony: builds
# the web build, then a copy of its site whose wasm keeps its function names
# (build/web-profile; the shipped site in build/web stays as it is) and the
# benchmark fixture's largest colony, and prints a CPU profile of its frames
# summed by function (tests/web/profile.mjs says how and its settings).
#   PROFILE_BUILD_ONLY=1 scripts/web-profile.sh   builds, and profiles nothing
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/web.sh
scripts/web-driver.sh
jobs="${WEB_JOBS:-$(nproc)}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build/web-profile-wasm -DCMAKE_BUILD_TYPE=Release \
  -DANTMEADOW_WEB_DEPS="$PWD/build/web-deps/prefix" \
  -DANTMEADOW_WEB_PICTURES="$PWD/build/web-pictures-start" \
  -DANTMEADOW_WEB_FONTS="$PWD/build/web-fonts" \
  -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs >/dev/null
cmake --build build/web-profile-wasm -j "$jobs" --target antmeadow_page
out=build/web-profile
rm -rf "$out"
cp -r build/web "$out"
for f in antmeadow.js antmeadow.wasm antmeadow.data; do
  cp "build/web-profile-wasm/src/platform/web/$f" "$out/"
  rm -f "$out/$f.br" "$out/$f.gz"
done
scripts/web-fixture.sh
[[ -n ${PROFILE_BUILD_ONLY:-} ]] && exit 0
ANTMEADOW_WEB="$out" node tests/web/profile.mjs build/web-bench/meadow.sim
