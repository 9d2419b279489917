#!/usr/bin/env bash
# Resident memory of a long session in a real window under a virtual X server:
# the lobby with its hourly coins, settings and coin shop, then every machine
# in turn (spins, the item shop, the coin shop) and back, round and round,
# while the window is resized now and then (xdotool, when installed). The
# frames run at a fixed 1/60 s, as fast as the renderer draws them, so the
# frames of an hour may take more or less than an hour. Prints the peak and
# the end RSS.
# Arguments: WIDTHxHEIGHT (default 1920x1080), game minutes (default 60).
# TESK_BIN picks the game (scripts/release-game.sh); MEMORY_SEED the seed;
# MEMORY_FLAGS more game flags (--software: the software renderer, no GL driver).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1920x1080}
minutes=${2:-60}
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "memory-check: size must be WxH, got \"$size\"" >&2; exit 2; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
command -v Xvfb >/dev/null || { echo "memory-check: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
tesk=$(./scripts/release-game.sh)
frames=$((minutes * 3600))
work=$(mktemp -d)
# The game's own log goes with the runs, not into the player's state folder.
export XDG_STATE_HOME=$work/state
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Every machine bought and coins enough for an hour of spins and items, so
# the script never meets a refusal it would have to branch on.
echo "2 report start" >"$work/first.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$tesk" --headless --frames 3 --prefs "$work/prefs.db" \
  --script "$work/first.txt" >/dev/null 2>&1
sqlite3 "$work/prefs.db" <<'SQL'
INSERT OR REPLACE INTO prefs VALUES (CAST('game1_balance' AS BLOB), 1, 100000000);
INSERT OR REPLACE INTO prefs VALUES (CAST('skin1_unlocked' AS BLOB), 2, 0.0), (CAST('skin2_unlocked' AS BLOB), 2, 0.0),
                                    (CAST('skin3_unlocked' AS BLOB), 2, 0.0), (CAST('skin4_unlocked' AS BLOB), 2, 0.0);
SQL

# One lap from the lobby; the machines are left well after their last spin
# has settled (free spins won on the way play by themselves, ten of them in
# about 25 s), so no win is still showing.
machines=$(grep -c '"Cost"' data/skins.json)
f=2
{
  while ((f < frames - 12000)); do
    echo "$f clock +3600";                 echo "$((f + 5)) click Button Hourly"
    echo "$((f + 120)) click Button Settings"; echo "$((f + 200)) click Button SFX"
    echo "$((f + 240)) click Button Close"
    echo "$((f + 320)) click Button Shop";  echo "$((f + 420)) click Button Product 1"
    echo "$((f + 460)) click Button Confirm"; echo "$((f + 560)) click Button Close"
    f=$((f + 660))
    for ((m = 0; m < machines; m++)); do
      echo "$f click Button Play"
      s=$((f + 200))
      for ((i = 0; i < 6; i++)); do echo "$((s + i * 240)) key Space"; done
      s=$((s + 6 * 240 + 2400))
      echo "$s click Button Item Shop"; echo "$((s + 150)) click Button Item $((m % 8 + 1))"
      echo "$((s + 250)) click Button Close"
      echo "$((s + 400)) click Button Shop"; echo "$((s + 500)) click Button Close"
      echo "$((s + 620)) click Button Lobby"; echo "$((s + 700)) click Button Right"
      f=$((s + 800))
    done
  done
} >"$work/lap.txt"

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$tesk" --frames "$frames" --dt 0.0166666667 \
  --seed "${MEMORY_SEED:-1}" --prefs "$work/prefs.db" --script "$work/lap.txt" --size "$size" ${MEMORY_FLAGS:-} \
  >"$work/game.log" 2>&1 &
game=$!
pids+=("$game")

# Now and then the window is made smaller and then given its size back.
if command -v xdotool >/dev/null; then
  (
    sizes=("$((width * 2 / 3)) $((height * 2 / 3))" "$((width * 5 / 6)) $((height * 5 / 6))" "$width $height")
    i=0
    while kill -0 "$game" 2>/dev/null; do
      sleep 23
      for w in $(xdotool search --pid "$game" 2>/dev/null); do
        # shellcheck disable=SC2086
        xdotool windowsize "$w" ${sizes[i % 3]} 2>/dev/null || true
      done
      i=$((i + 1))
    done
  ) &
  pids+=($!)
else
  echo "memory-check: xdotool is missing: the window keeps its size (apt-get install xdotool)" >&2
fi

start=$(date +%s) peak=0 rss=0
while kill -0 "$game" 2>/dev/null; do
  if now=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status" 2>/dev/null) && [[ -n $now ]]; then
    rss=$now
    ((rss > peak)) && peak=$rss
    if [[ -n ${MEMORY_TRACE:-} ]]; then echo "$(($(date +%s) - start)) s: $((rss / 1024)) MiB" >>"$MEMORY_TRACE"; fi
  fi
  sleep 2
done
status=0
wait "$game" || status=$?
if ((status != 0)); then
  echo "memory-check: the game ended with status $status; its last lines:" >&2
  tail -5 "$work/game.log" >&2
fi
echo "memory at ${size}: peak $((peak / 1024)) MiB, end $((rss / 1024)) MiB RSS, a session of $frames frames planned ($minutes game minutes), $(($(date +%s) - start)) s of wall time"
exit "$status"
