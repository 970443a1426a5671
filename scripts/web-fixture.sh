#!/usr/bin/env bash
# The benchmark fixture's largest colony for the page: builds bench_memory,
# makes the colony's store in build/web-bench/meadow.db and writes its keys as
# runner lines (build/web-bench/meadow.sim) that the page runs against its own
# store. The page's benchmark and profile both start from it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${WEB_JOBS:-$(nproc)}"
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_BENCH=ON -DANTMEADOW_TESTS=OFF >/dev/null
cmake --build build/bench -j "$jobs" --target bench_memory
out=build/web-bench
mkdir -p "$out"
rm -f "$out/meadow.db"*
build/bench/bench/bench_memory make "$out/meadow.db" >/dev/null
sqlite3 "$out/meadow.db" "SELECT key, kind, value FROM prefs WHERE value IS NOT NULL" |
  awk -F'|' '{ gsub(/"/, "\\\"", $1); printf "store set \"%s\" %s %s\n", $1, ($2 == 0 ? "int" : "float"), $3 }' \
    >"$out/meadow.sim"
