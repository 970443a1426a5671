#!/usr/bin/env bash
# The web build's benchmark report: builds the web build and the benchmark
# fixture's largest colony, then prints one table, measured in headless
# chromium at a phone's viewport held both ways: that colony's frames at 1x,
# 4x and 6x CPU (frames a second, mean and 95th frame, the main thread's time
# a frame, the longest frame and what took it, draw calls and texture
# uploads), the frames around the journal's keep of a periodic snapshot at
# 1x and 6x, the time to the menu at 1x, 4x and on a mobile network, and the
# compressed bytes before the menu and in all (tests/web/bench.mjs says how;
# BENCH_STARTS, BENCH_NET_STARTS and BENCH_SECONDS set its runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/web.sh
scripts/web-driver.sh
scripts/web-fixture.sh
node tests/web/bench.mjs build/web-bench/meadow.sim
