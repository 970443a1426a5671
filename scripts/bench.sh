#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the engine beside a
# hand-written grid on the standard trigger workload (a table of both, their
# ratio and enter counts), the engine's own benchmarks, the game's as the
# meadow grows, ten minutes of game time of the largest colony with its peak
# memory, and the idle report (the window's CPU time on screens where nothing
# moves, under Xvfb). Extra arguments go to Google Benchmark (e.g.
# --benchmark_filter=World); they run only the Google Benchmark programs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_BENCH=ON -DANTMEADOW_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target bench_engine bench_game bench_memory antmeadow
# Other work on the machine slows every figure: say how busy it was.
echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ $# -eq 0 ]; then
    build/bench/bench/bench_engine --side-by-side 5
    echo
fi
build/bench/bench/bench_engine "$@"
build/bench/bench/bench_game "$@"
if [ $# -eq 0 ]; then
    store="$(mktemp -d)"
    trap 'rm -rf "$store"' EXIT
    build/bench/bench/bench_memory make "$store/prefs.db"
    build/bench/bench/bench_memory run "$store/prefs.db" 600
    echo
    bench/idle.sh build/bench/antmeadow 10
fi
echo "Machine at the end: load average $(cut -d' ' -f1-3 /proc/loadavg)"
