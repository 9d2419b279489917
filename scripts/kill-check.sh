#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments, KILLS times, on one
# preference store that carries the progress from run to run, and checks after
# every kill that
#  - the store is sound: SQLite's integrity check passes, the game opens a copy
#    of it without a complaint and reports the stored progress;
#  - it holds the run's last logged save, or the one before when the kill fell
#    between that save's log line and its commit (docs/saved-state.md), and
#    with no save in the run, what the run started from: nothing unsaved, no
#    mix of two saves;
#  - the run went on from that start: its first save takes the round's stake
#    (the same in every run) from the stored balance and keeps the level
#    record or moves it on; a run that starts with free spins or bonus rounds
#    owed takes no stake before they are played.
# The progress checked is the balance, the level record and what the machine
# owes: free spins, bonus-mode rounds and bonus rounds, with their bet and lines.
# The first kill of every ten comes right at start-up (within 30 ms).
#
# Arguments: KILLS (default 200), SEED (default: random; it picks the waits and
# the game's seeds). Environment: TESK_BIN plays that game instead of building
# the release one; KILL_WAIT="MIN MAX" is how long, in seconds, a run lives
# before its kill (default "0.05 2"). Needs sqlite3 and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

check=kill-check
# shellcheck source=scripts/kill-setup.sh
source scripts/kill-setup.sh "$@"

{
  echo "# One line of twenty: a round costs one coin, so the coins last and rounds keep playing."
  for ((i = 0; i < 19; i++)); do echo "$((120 + 2 * i)) click Button Lines Down"; done
  echo "# Space every 90 frames: a press mid-spin stops the reels, so more rounds end than at a slower beat."
  for ((f = 160; f < frames; f += 90)); do echo "$f key Space"; done
} >"$work/spins.txt"

# The machine the runs play (--skin 1), whose owed rounds are checked.
machine="Tesk Classic"

# Sets `stored` to "balance lv exp expNext owed" as the game reads them (absent
# level keys: the first run's record; owed: "freeSpins,bonuses,bonusRounds,bet,lines",
# or "-" for nothing owed), or "none" when no progress is stored.
read_stored() {
  stored=none
  [[ -e $1 ]] || return 0
  local answer
  answer=$(sqlite3 -batch "$1" 'PRAGMA integrity_check' 2>&1) || fail "sqlite3 cannot read the store: $answer"
  [[ $answer == ok ]] || fail "the store's integrity check says: $answer"
  answer=$(sqlite3 -batch "$1" "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'" 2>&1) ||
    fail "sqlite3 cannot read the store's schema: $answer"
  ((answer == 1)) || return 0  # killed before the store's table was committed
  local sql="SELECT CASE count(*) WHEN 0 THEN 'none' ELSE"
  sql+=" ifnull(max(CASE k WHEN '_balance' THEN v END), 'absent') || ' ' || ifnull(max(CASE k WHEN '_lv' THEN v END), 1)"
  sql+=" || ' ' || ifnull(max(CASE k WHEN '_exp' THEN v END), 0) || ' ' || ifnull(max(CASE k WHEN '_expNext' THEN v END), 100)"
  sql+=" END FROM (SELECT substr(CAST(key AS TEXT), 6) AS k, value AS v FROM prefs WHERE kind = 1 AND key IN"
  sql+=" (CAST('game1_balance' AS BLOB), CAST('game1_lv' AS BLOB), CAST('game1_exp' AS BLOB), CAST('game1_expNext' AS BLOB)))"
  stored=$(sqlite3 -batch "$1" "$sql" 2>&1) || fail "sqlite3 cannot read the progress keys: $stored"
  [[ $stored != none ]] || return 0
  local owed
  sql="SELECT ifnull(max(CAST(value AS TEXT)), '-') FROM prefs WHERE kind = 3 AND key = CAST('game1_owed_$machine' AS BLOB)"
  owed=$(sqlite3 -batch "$1" "$sql" 2>&1) || fail "sqlite3 cannot read the owed rounds: $owed"
  stored+=" $owed"
}

# Sets `reported` to the progress the game loads from the store copy $1 (and
# reports at once, before any round), after checking it opens without a complaint.
read_reported() {
  local status=0
  "$tesk" --headless --frames 1 --size 32x18 --skin 1 --prefs "$1" --report "$work/check.json" --log "$work/check.log" \
    >/dev/null 2>"$work/check.err" || status=$?
  ((status == 0)) || fail "the game exits $status on the store the kill left ($(tail -n 1 "$work/check.err"))"
  ! grep -m 1 '^Preference store ' "$work/check.log" >"$work/problem.txt" ||
    fail "opening the store the kill left: $(cat "$work/problem.txt")"
  reported=$(jq -r '.machines[0] | "\(.balance) \(.level) \(.exp) \(.expNext) " +
    (if .freeSpins + .bonuses + .bonusRounds > 0 then "\(.freeSpins),\(.bonuses),\(.bonusRounds),\(.bet),\(.activeLines)"
     else "-" end)' "$work/check.json")
}

first_run="1000 1 0 100 -"
previous=none   # what the previous check found in the store
stake=""        # what a round takes, from the first run that started one
declare -A distinct=()
rounds=0 saves_logged=0 startup_kills=0 between_log_and_commit=0 ended_early=0 owed_kills=0 owed_starts=0
RANDOM=$seed
start=$SECONDS
echo "kill-check: $kills kills, seed $seed, runs live $wait_min to $wait_max s, game $tesk"
for ((k = 1; k <= kills; k++)); do
  if ((k % 10 == 1)); then
    wait_ms=$((RANDOM % 30))
    startup_kills=$((startup_kills + 1))
  else
    wait_ms=$((wait_min_ms + (RANDOM * 32768 + RANDOM) % (wait_max_ms - wait_min_ms + 1)))
  fi
  play_and_kill "$work/spins.txt" --skin 1
  ! grep '^Preference store ' "$work/run.log" | grep -vF -m 1 "$refused_on_purpose" >"$work/problem.txt" ||
    fail "the run logged: $(cat "$work/problem.txt")"
  # A save whose commit the fault option refused (the line right after it) never reached the store.
  # A save without an owed part owes nothing: it deletes the machine's record.
  mapfile -t saves < <(awk -v refused="$refused_on_purpose" '
    /^Saving game1: / { if (save != "") print save; save = $0; fresh = 1; next }
    fresh && /^Preference store / && index($0, refused) { save = "" }
    { fresh = 0 }
    END { if (save != "") print save }' "$work/run.log" |
    sed -nE -e 's/^Saving game1: balance (-?[0-9]+), lv (-?[0-9]+), exp (-?[0-9]+), expNext (-?[0-9]+)$/\1 \2 \3 \4 -/p' \
      -e 's/^Saving game1: balance (-?[0-9]+), lv (-?[0-9]+), exp (-?[0-9]+), expNext (-?[0-9]+), owed freeSpins ([0-9]+), bonuses ([0-9]+), bonusRounds ([0-9]+), bet ([0-9]+), lines ([0-9]+) on "'"$machine"'"$/\1 \2 \3 \4 \5,\6,\7,\8,\9/p')
  saves_logged=$((saves_logged + ${#saves[@]}))

  copy_store "$work/read.db"
  read_stored "$work/read.db"
  copy_store "$work/open.db"
  read_reported "$work/open.db"
  expected_report=$stored
  [[ $stored != none ]] || expected_report=$first_run
  [[ $reported == "$expected_report" ]] || fail "the store holds ($stored) but the game loads ($reported) from it"

  # What the run started from: a first run writes its coins before anything else.
  started=$previous
  [[ $started != none ]] || started=$first_run
  n=${#saves[@]}
  first=0
  if ((n == 0)); then
    [[ $stored == "$previous" || ($previous == none && $stored == "$first_run") ]] ||
      fail "the run logged no save, yet the store went from ($previous) to ($stored)"
  else
    last=${saves[n - 1]}
    before=$started
    ((n == 1)) || before=${saves[n - 2]}
    [[ $stored == "$last" || $stored == "$before" ]] ||
      fail "the store holds ($stored), neither the run's last save ($last) nor the one before it ($before)"
    [[ $stored == "$last" ]] || between_log_and_commit=$((between_log_and_commit + 1))

    # A first run saves its starting record before its first stake.
    first=0
    [[ $previous != none || ${saves[0]} != "$first_run" ]] || first=1
  fi
  if ((n > first)); then
    read -r b0 lv0 exp0 next0 owed0 <<<"$started"
    read -r b1 lv1 exp1 next1 owed1 <<<"${saves[first]}"
    ((lv1 > lv0 || (lv1 == lv0 && exp1 >= exp0 && next1 == next0))) ||
      fail "the run's first save (${saves[first]}) has an older level record than it started from ($started)"
    # With refused commits the first kept save may come rounds later: neither rule holds then.
    if [[ $owed0 != - ]]; then
      # Owed rounds resume first, and they cost nothing.
      owed_starts=$((owed_starts + 1))
      [[ -n $faults ]] || ((b1 >= b0)) ||
        fail "the run's first save (${saves[first]}) took coins while rounds were owed ($started)"
    elif [[ -z $faults ]]; then
      : "${stake:=$((b0 - b1))}"
      ((stake > 0 && b0 - b1 == stake)) ||
        fail "the run's first save (${saves[first]}) is not a stake of $stake taken from where it started ($started)"
    fi
    # Each round's stake is a save with the balance lower by it.
    balance=$b0
    for s in "${saves[@]:first}"; do
      read -r b _ <<<"$s"
      if [[ -n $stake ]]; then
        ((b != balance - stake)) || rounds=$((rounds + 1))
      elif ((b < balance)); then
        rounds=$((rounds + 1))
      fi
      balance=$b
    done
  fi
  [[ $stored == none || $stored == *" -" ]] || owed_kills=$((owed_kills + 1))
  distinct[$stored]=1
  previous=$stored
  ((k % 25 != 0)) || echo "kill $k: stored ($stored), $rounds rounds so far"
done

echo "kills done:                $kills ($startup_kills right at start-up, $ended_early runs ended before their kill)"
echo "rounds played in all:      $rounds (stakes of ${stake:-?} taken; $saves_logged saves logged)"
echo "distinct states checked:   ${#distinct[@]} (last: $previous)"
echo "kills between a save's log line and its commit: $between_log_and_commit"
[[ -z $faults ]] || echo "commits refused on purpose: $refused (chance $faults each)"
echo "kills with rounds owed:    $owed_kills ($owed_starts runs resumed owed free spins or bonus rounds)"
echo "failures:                  0"
echo "time taken:                $((SECONDS - start)) s"
