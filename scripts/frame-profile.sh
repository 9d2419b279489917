#!/usr/bin/env bash
# Frame CPU time of the machine scene at 1920 x 1080 while the reels spin,
# as the game itself measures it (--profile): the software renderer headless
# on one core, and the accelerated renderer in a window under a virtual X
# server when xvfb-run is there. Arguments: frames (default 1200).
set -euo pipefail
cd "$(dirname "$0")/.."
tesk=$(./scripts/release-game.sh)
frames=${1:-1200}
work=$(mktemp -d)
# The game's own log goes with the runs, not into the player's state folder.
export XDG_STATE_HOME=$work/state
trap 'rm -rf "$work"' EXIT
# Play is pressed every 150 frames, so the reels spin for most of the run.
for ((f = 10; f < frames; f += 150)); do echo "$f key Space"; done >"$work/spins.txt"
run=("$tesk" --frames "$frames" --dt 0.0166 --seed 1 --prefs "$work/prefs.db"
     --script "$work/spins.txt" --skin 1 --size 1920x1080 --profile)
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
"${pin[@]}" "${run[@]}" --headless 2>&1 | grep "frame CPU time"
if command -v xvfb-run >/dev/null; then
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}" 2>&1 | grep "frame CPU time"
else
  echo "xvfb-run is missing: the accelerated renderer was not measured (apt-get install xvfb)"
fi
