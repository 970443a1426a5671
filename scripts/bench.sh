#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the engine's, the game's as
# the meadow grows, and ten minutes of game time of the largest colony with
# its peak memory. Extra arguments go to Google Benchmark (e.g.
# --benchmark_filter=World); they skip the memory run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_BENCH=ON -DANTMEADOW_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target bench_engine bench_game bench_memory
build/bench/bench/bench_engine "$@"
build/bench/bench/bench_game "$@"
if [ $# -eq 0 ]; then
    store="$(mktemp -d)"
    trap 'rm -rf "$store"' EXIT
    build/bench/bench/bench_memory make "$store/prefs.db"
    build/bench/bench/bench_memory run "$store/prefs.db" 600
fi
