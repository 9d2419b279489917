#!/usr/bin/env bash
# Buys coins in the sandbox shop of the headless game over and over, kills it
# with SIGKILL at random moments, KILLS times, on one preference store that
# carries on from run to run, and checks after every kill that
#  - the store is sound (SQLite's integrity check) and every purchase record
#    reads back;
#  - the coins were credited exactly once and no machine was unlocked without
#    its payment (nor paid without its unlock): the balance is the first run's
#    1000 plus the coins of every purchase marked credited, less the cost of
#    every machine whose unlock marker is stored (nothing else changes the
#    balance: the script never spins), and the run credited one purchase per
#    "Rewarded" line it logged, or one fewer when the kill fell inside a
#    credit;
#  - at most one purchase is left pending (recorded, not yet credited), and
#    the next start credits it once: a copy of the store opened for a few
#    frames holds no pending purchase and a balance that is again 1000 plus
#    every credited purchase.
# The script opens the lobby's shop ("Button Shop") and clicks "Button Product
# 1" or "Button Product 2" and "Button Confirm" in turn; at the second
# purchase and every sixth after it, while a machine is still locked, it buys
# two of the largest pack, closes the shop, turns the carousel to the next
# locked machine and buys it ("Button Play"), then opens the shop again. Once every machine is bought, the check
# takes the unlock markers out of the store between two runs (counting what
# they cost), so that unlocks go on all through.
#
# Arguments: KILLS (default 200), SEED (default: random; it picks the waits and
# the game's seeds). Environment: TESK_BIN plays that game instead of building
# the release one; KILL_WAIT="MIN MAX" is how long, in seconds, a run lives
# before its kill (default "0.05 2"); BUY_EVERY is the frames between two
# purchases (default 24); STORE_FAULTS=P refuses each commit of the killed
# runs with chance P (kill-setup.sh). A refused credit leaves its purchase
# pending (the game logs it), so with faults several may be pending after a
# kill, and the next start must credit every one of them once. Needs sqlite3
# and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

every=${BUY_EVERY:-24}
[[ $every =~ ^[0-9]+$ ]] && ((every >= 4)) || { echo "purchase-kill-check: BUY_EVERY: expected frames, at least 4, got \"$every\"" >&2; exit 2; }
check=purchase-kill-check
# shellcheck source=scripts/kill-setup.sh
source scripts/kill-setup.sh "$@"

# The machines' unlock costs, in carousel order (the catalogue's).
mapfile -t costs < <(jq '.skins[].Cost' data/skins.json)
mapfile -t levels < <(jq '.skins[].Level' data/skins.json)
((${#costs[@]} > 1)) || { echo "purchase-kill-check: data/skins.json holds no machine to unlock" >&2; exit 2; }

# The run's input: purchases, and the machines locked as it starts ($@) bought in order.
write_script() {
  local targets=("$@") front=0 n=0 f=40 t r
  {
    echo "# The lobby's shop, a purchase every $every frames, the locked machines bought in turn."
    echo "20 click Button Shop"
    while ((f < frames)); do
      if ((${#targets[@]} > 0 && n % 6 == 1)); then
        for r in 1 2; do
          echo "$f click Button Product 4"
          echo "$((f + 6)) click Button Confirm"
          f=$((f + 12))
        done
        echo "$f click Button Close"
        f=$((f + 8))
        t=${targets[0]}
        targets=("${targets[@]:1}")
        for ((r = front; r < t; r++)); do
          echo "$f click Button Right"
          f=$((f + 4))
        done
        front=$t
        echo "$f click Button Play"
        echo "$((f + 8)) click Button Shop"
        f=$((f + 20))
      else
        echo "$f click Button Product $((n % 2 + 1))"
        echo "$((f + every / 2)) click Button Confirm"
        f=$((f + every))
      fi
      n=$((n + 1))
    done
  } >"$work/buy.txt"
}

# Reads the store copy $1 into `balance` ("none" when absent), `credited`
# (count), `credited_coins`, `pending` (count), `pending_coins`, `unlocked`
# (the carousel indexes with a marker), `bought` (those of them with a cost)
# and `unlocked_cost`.
read_store() {
  balance=none credited=0 credited_coins=0 pending=0 pending_coins=0 unlocked=() bought=0 unlocked_cost=0
  [[ -e $1 ]] || return 0
  local answer
  answer=$(sqlite3 -batch "$1" 'PRAGMA integrity_check' 2>&1) || fail "sqlite3 cannot read the store: $answer"
  [[ $answer == ok ]] || fail "the store's integrity check says: $answer"
  answer=$(sqlite3 -batch "$1" "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'" 2>&1) ||
    fail "sqlite3 cannot read the store's schema: $answer"
  ((answer == 1)) || return 0  # killed before the store's table was committed
  balance=$(sqlite3 -batch "$1" "SELECT ifnull(max(value), 'none') FROM prefs WHERE kind = 1 AND key = CAST('game1_balance' AS BLOB)")
  local index
  while read -r index; do
    [[ -n $index ]] || continue
    [[ $index =~ ^[0-9]+$ ]] && ((index < ${#costs[@]})) || fail "an unlock marker for machine \"$index\""
    unlocked+=("$index")
    unlocked_cost=$((unlocked_cost + costs[index]))
    ((costs[index] == 0)) || bought=$((bought + 1))
  done < <(sqlite3 -batch "$1" "SELECT substr(CAST(key AS TEXT), 5, length(key) - 13) FROM prefs
    WHERE CAST(key AS TEXT) GLOB 'skin[0-9]*_unlocked'")
  local records
  records=$(sqlite3 -batch "$1" "SELECT CAST(key AS TEXT) || ' ' || CAST(value AS TEXT) FROM prefs
    WHERE substr(key, 1, 9) = CAST('purchase_' AS BLOB)") || fail "sqlite3 cannot read the purchase records"
  [[ -n $records ]] || return 0
  local key value state product coins
  while read -r key value; do
    IFS=, read -r state product coins <<<"$value"
    [[ $coins =~ ^[0-9]+$ && -n $product ]] || fail "the record $key reads \"$value\""
    case $state in
      credited) credited=$((credited + 1)) credited_coins=$((credited_coins + coins)) ;;
      pending) pending=$((pending + 1)) pending_coins=$((pending_coins + coins)) ;;
      *) fail "the record $key reads \"$value\"" ;;
    esac
  done <<<"$records"
}

# The balance must be the first run's coins plus every credited purchase,
# less every unlock (those the check took out of the store included).
check_balance() {
  if [[ $balance == none ]]; then
    ((credited == 0)) || fail "$1: $credited purchases credited, but no balance stored"
  else
    local expected=$((1000 + credited_coins - unlocked_cost - removed_cost))
    ((balance == expected)) ||
      fail "$1: balance $balance, but 1000 + the credited purchases - the unlocks make $expected ($credited purchases, machines ${unlocked[*]:-none} unlocked now, $removed_cost paid before)"
  fi
}

# The machines to buy: without a marker in the store copy $1, and not opened
# by the first level (the player stays there: the script never spins).
locked_machines() {
  read_store "$1"
  local i locked=()
  for ((i = 0; i < ${#costs[@]}; i++)); do
    ((levels[i] > 1)) || continue
    [[ " ${unlocked[*]} " == *" $i "* ]] || locked+=("$i")
  done
  echo "${locked[@]}"
}

previous_credited=0 previous_unlocks=0 removed_cost=0 credits_refused=0 records_refused=0
purchases=0 rewarded_lines=0 killed_in_credit=0 left_pending=0 redelivered=0 ended_early=0 unlocks=0 resets=0
RANDOM=$seed
start=$SECONDS
echo "purchase-kill-check: $kills kills, seed $seed, runs live $wait_min to $wait_max s, a purchase every $every frames, game $tesk"
for ((k = 1; k <= kills; k++)); do
  wait_ms=$((wait_min_ms + (RANDOM * 32768 + RANDOM) % (wait_max_ms - wait_min_ms + 1)))
  copy_store "$work/read.db"
  # shellcheck disable=SC2046 # one index a word
  write_script $(locked_machines "$work/read.db")
  play_and_kill "$work/buy.txt"
  # A purchase the last run left pending is announced, and so is what the fault option refused; any
  # other purchase line is a fault.
  ! grep '^Preference store \|^Purchases: ' "$work/run.log" | grep -v 'not credited yet, to be credited now$' |
    grep -vF "$refused_on_purpose" | grep -v '^Purchases: could not \(record\|credit\) transaction' |
    grep -m 1 . >"$work/problem.txt" || fail "the run logged: $(cat "$work/problem.txt")"
  [[ -n $faults ]] || ! grep -m 1 '^Purchases: could not ' "$work/run.log" >"$work/problem.txt" ||
    fail "the run logged: $(cat "$work/problem.txt")"
  refused_credits=$(grep -c '^Purchases: could not credit transaction' "$work/run.log" || true)
  credits_refused=$((credits_refused + refused_credits))
  records_refused=$((records_refused + $(grep -c '^Purchases: could not record transaction' "$work/run.log" || true)))
  # A refused credit logged its "Rewarded" line too.
  rewarded=$(($(grep -c '^Rewarded: ' "$work/run.log" || true) - refused_credits))
  rewarded_lines=$((rewarded_lines + rewarded))

  copy_store "$work/read.db"
  read_store "$work/read.db"
  check_balance "after the kill"
  unlocks=$((unlocks + bought - previous_unlocks))
  new=$((credited - previous_credited))
  ((new == rewarded || new == rewarded - 1)) ||
    fail "the run logged $rewarded credits, but $new more purchases are marked credited"
  ((new == rewarded)) || killed_in_credit=$((killed_in_credit + 1))
  ((pending <= 1 + (${#faults} > 0 ? pending : 0))) || fail "$pending purchases are pending after the kill"
  left_pending=$((left_pending + pending))
  purchases=$((purchases + new))
  before_coins=$credited_coins before_pending_coins=$pending_coins before_pending=$pending

  # The next start: the pending purchase is credited once, as the machine scene opens.
  copy_store "$work/next.db"
  "$tesk" --headless --frames 4 --size 32x18 --prefs "$work/next.db" --log "$work/next.log" >/dev/null 2>"$work/next.err" ||
    fail "the game exits $? on the store the kill left ($(tail -n 1 "$work/next.err"))"
  ! grep -m 1 '^Preference store ' "$work/next.log" >"$work/problem.txt" ||
    fail "opening the store the kill left: $(cat "$work/problem.txt")"
  read_store "$work/next.db"
  ((pending == 0)) || fail "the next start left $pending purchases pending"
  ((credited_coins == before_coins + before_pending_coins)) ||
    fail "the next start credited $((credited_coins - before_coins)) coins, the pending purchase was $before_pending_coins"
  check_balance "after the next start"
  redelivered=$((redelivered + before_pending))

  previous_credited=$((credited - before_pending))
  previous_unlocks=$bought
  # Every machine bought: their markers go (their cost is kept in the sums), so that unlocks go on.
  if [[ -z $(locked_machines "$store") ]]; then
    sqlite3 -batch "$store" "DELETE FROM prefs WHERE CAST(key AS TEXT) GLOB 'skin[0-9]*_unlocked'" ||
      fail "sqlite3 cannot take the unlock markers out"
    removed_cost=$((removed_cost + unlocked_cost))
    previous_unlocks=0 resets=$((resets + 1))
  fi
  ((k % 25 != 0)) || echo "kill $k: balance $balance, $purchases purchases credited so far"
done

echo "kills done:                      $kills ($ended_early runs ended before their kill)"
echo "purchases credited in the runs:  $purchases ($rewarded_lines credits logged)"
echo "kills inside a credit:           $killed_in_credit"
echo "kills that left a purchase pending: $left_pending (each credited once at the next start: $redelivered)"
echo "machines bought in the runs:     $unlocks (markers taken out $resets times)"
[[ -z $faults ]] || echo "commits refused on purpose:      $refused (chance $faults each): $credits_refused credits left pending, $records_refused purchases not recorded (nothing charged)"
echo "failures:                        0"
echo "time taken:                      $((SECONDS - start)) s"
