#!/usr/bin/env bash
# Builds the engine's benchmarks in Release and runs them; extra arguments go
# to Google Benchmark (e.g. --benchmark_filter=Frame).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_BENCH=ON -DANTMEADOW_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target bench_engine
exec build/bench/bench/bench_engine "$@"
