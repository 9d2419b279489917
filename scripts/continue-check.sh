#!/usr/bin/env bash
# Plays at least ROUNDS rounds headless on a fresh preference store, then starts the game
# again on the same store and checks that balance, level, experience and
# requirement go on exactly where the first run ended: in its run report, on
# screen and in the store.
#
# Arguments: ROUNDS (default 300), SEED (default 1). Environment: TESK_BIN plays
# that game instead of building the release one. Needs sqlite3 and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-300}
seed=${2:-1}
[[ $rounds =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] || { echo "usage: $0 [ROUNDS] [SEED] (whole numbers)" >&2; exit 2; }
tesk=$(./scripts/release-game.sh)
for tool in sqlite3 jq; do
  command -v "$tool" >/dev/null || { echo "continue-check: needs $tool (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tesk-continue-check.XXXXXX")
# The game's own log goes with the runs, not into the player's state folder.
export XDG_STATE_HOME=$work/state
trap 'rm -rf "$work"' EXIT
fail() {
  echo "continue-check: $*" >&2
  exit 1
}

# Space every 60 frames: a press while the reels spin stops them at once, one while a
# win shows cuts it short, and a level-up's banner holds the machine for 3 s.
frames=$((rounds * 260 + 600))
for ((f = 170; f < frames; f += 60)); do echo "$f key Space"; done >"$work/spins.txt"
start=$SECONDS
"$tesk" --headless --frames "$frames" --dt 0.0166 --seed "$seed" --size 320x180 --prefs "$work/prefs.db" \
  --script "$work/spins.txt" --skin 1 --report "$work/first.json" >/dev/null 2>"$work/first.err" ||
  fail "the first run failed: $(tail -n 1 "$work/first.err")"
"$tesk" --headless --frames 1 --seed "$((seed + 1))" --size 320x180 --prefs "$work/prefs.db" \
  --skin 1 --report "$work/second.json" >/dev/null 2>"$work/second.err" ||
  fail "the second run failed: $(tail -n 1 "$work/second.err")"

progress='.machines[0] | "\(.balance) \(.level) \(.exp) \(.expNext)"'
first=$(jq -r "$progress" "$work/first.json")
played=$(jq -r '.machines[0].roundsCompleted' "$work/first.json")
((played >= rounds)) || fail "the first run played $played rounds, not $rounds"
second=$(jq -r "$progress" "$work/second.json")
[[ $second == "$first" ]] || fail "the second run starts at ($second), the first ended at ($first)"
[[ $(jq -r '.machines[0].roundsCompleted' "$work/second.json") == 0 ]] || fail "the second run played a round"
shown=$(jq -r '[("Text Balance", "Text Level", "Text Exp") as $n | first(.texts[] | select(.name == $n) | .text)] | join(" | ")' \
  "$work/second.json")
read -r balance level exp next <<<"$first"
[[ $shown == "$balance | $level | $exp / $next" ]] || fail "the second run shows ($shown) for ($first)"
stored=$(sqlite3 "$work/prefs.db" "select group_concat(value, ' ') from (select value from prefs where key in
  (cast('game1_balance' as blob), cast('game1_lv' as blob), cast('game1_exp' as blob), cast('game1_expNext' as blob))
  order by case cast(key as text) when 'game1_balance' then 0 when 'game1_lv' then 1 when 'game1_exp' then 2 else 3 end)")
[[ $stored == "$first" ]] || fail "the store holds ($stored), the first run ended at ($first)"

echo "rounds played:   $played (seed $seed)"
echo "first run ended: balance $balance, level $level, exp $exp / $next"
echo "second run:      the same in its report, on screen and in the store"
echo "time taken:      $((SECONDS - start)) s"
