#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, builds the web build and the browser test's
# drivers (pinned by tests/web/package-lock.json), and runs the
# whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/web.sh
scripts/web-driver.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DANTMEADOW_SANITIZE=ON -DANTMEADOW_TESTS=ON \
  -DANTMEADOW_WEB_TEST=ON >/dev/null
cmake --build build/test -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test && ctest --output-on-failure -j "$(nproc)" "$@"
