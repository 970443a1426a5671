#!/usr/bin/env bash
# The idle report: the game's CPU time (the whole process, every thread) over
# a rest of SECONDS in a window under Xvfb, on the main menu, the manual, the
# pause panel and the game-over panel, and on a running meadow for contrast.
# Each screen is reached by an event script; its `rest` line lets the window
# play in real time and prints what the rest cost.
#   bench/idle.sh [BINARY] [SECONDS]
set -euo pipefail
bin="${1:-build/bench/antmeadow}"
secs="${2:-10}"
command -v xvfb-run >/dev/null || { echo "idle report: xvfb-run is not installed (package xvfb)" >&2; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Runs the game on a store file with an event script; prints the rest's line
# under a label.
run() {
    local label="$1" store="$dir/$2" script="$dir/$2.events"
    cat >"$script"
    local out
    out="$(SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' \
        "$bin" play --store "$store" --seed 3 --set ads=off --script-events "$script" 2>&1)" || {
        echo "idle report: the $label run failed:" >&2
        echo "$out" >&2
        exit 1
    }
    printf '%-22s %s\n' "$label" "$(grep '^rest ' <<<"$out")"
}

# The splash takes 200 frames; the new game's tutorial five pages.
to_menu="frames 203
expect_scene 1"
new_game="$to_menu
button bt3
frames 90
expect_scene 3
button next
button next
button next
button next
button next
frames 5"

echo "Idle report: the process's CPU time over ${secs} s in a 1280 x 720 window under Xvfb"
run "main menu" menu.sqlite <<<"$to_menu
rest $secs
close"
run "manual" manual.sqlite <<<"$to_menu
button bt4
frames 30
expect_scene 4
rest $secs
close"
run "meadow, running" running.sqlite <<<"$new_game
rest $secs
close"
run "pause panel" game.sqlite <<<"$new_game
key Space
frames 2
expect_timescale 0
rest $secs
close"
# The paused game was saved on closing; with its anthill at 0 hit points,
# continuing it ends the game.
sqlite3 "$dir/game.sqlite" "UPDATE prefs SET value = 0 WHERE key = 'hp'"
run "game-over panel" game.sqlite <<<"$to_menu
button bt1
frames 90
expect_scene 3
expect_active gameover
rest $secs
close"
