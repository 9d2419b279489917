# What the kill checks share, sourced by them with `check` set to the
# script's name and its arguments passed on: KILLS and SEED from the
# arguments, the waits from KILL_WAIT, the release game (TESK_BIN when set),
# a scratch folder with the store and the log, the frames a run is given,
# and `fail`, `copy_store` and `play_and_kill`. STORE_FAULTS=P makes the
# killed runs' store refuse each commit with chance P, as a full disk would
# (TESK_STORE_FAULTS, docs/saved-state.md); `faults` holds it, `refused`
# counts the commits refused in all runs.

kills=${1:-200}
seed=${2:-$((RANDOM * 32768 + RANDOM))}
read -r wait_min wait_max <<<"${KILL_WAIT:-0.05 2}"
[[ $kills =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] || { echo "usage: $0 [KILLS] [SEED] (whole numbers)" >&2; exit 2; }
to_ms() { awk -v s="$1" 'BEGIN { if (s !~ /^[0-9]*\.?[0-9]+$/) exit 1; printf "%d", s * 1000 }'; }
if ! wait_min_ms=$(to_ms "$wait_min") || ! wait_max_ms=$(to_ms "$wait_max") || ((wait_min_ms > wait_max_ms)); then
  echo "$check: KILL_WAIT: expected \"MIN MAX\" seconds, MIN up to MAX, got \"${KILL_WAIT:-}\"" >&2
  exit 2
fi

faults=${STORE_FAULTS:-}
if [[ -n $faults ]] && ! awk -v p="$faults" 'BEGIN { exit !(p ~ /^(0|1|0?\.[0-9]+|1\.0*)$/) }'; then
  echo "$check: STORE_FAULTS: expected a chance from 0 to 1, got \"$faults\"" >&2
  exit 2
fi
refused=0
# A commit the fault option refused: the game logs it as refused on purpose.
refused_on_purpose='refused on purpose (the store fault option)'

tesk=$(./scripts/release-game.sh)
[[ -x $tesk ]] || { echo "$check: no game at $tesk" >&2; exit 2; }
for tool in sqlite3 jq; do
  command -v "$tool" >/dev/null || { echo "$check: needs $tool (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tesk-$check.XXXXXX")
# The game's own log goes with the runs, not into the player's state folder.
export XDG_STATE_HOME=$work/state
trap 'rm -rf "$work"' EXIT
store=$work/prefs.db
log=$work/game.log
: >"$log"
# Enough frames that no run ends before its kill, even at a few thousand frames a second.
frames=$(((wait_max_ms + 1000) * 20))

# Ends the check, keeping the runs' files to look at; `k` is the kill in hand.
fail() {
  echo "$check: kill $k: $*" >&2
  trap - EXIT
  echo "$check: the runs' files are kept in $work" >&2
  exit 1
}

# A kill leaves the store's files as they are; the checks read copies of them,
# so the next run opens (and recovers) what the kill left.
copy_store() {
  rm -f "$1" "$1-wal" "$1-shm"
  [[ -e $store ]] || return 0
  cp "$store" "$1"
  [[ ! -e $store-wal ]] || cp "$store-wal" "$1-wal"
}

# Plays run `k` on the store with the input script $1 (more game flags may
# follow), kills it after `wait_ms` milliseconds and leaves the lines it
# logged in $work/run.log. A run that ended by itself first counts in
# `ended_early`; any other exit than the kill's is a fault.
play_and_kill() {
  local script=$1
  shift
  # A line a kill cut short never reached its commit; it must not join the next run's first line.
  [[ ! -s $log || -z $(tail -c 1 "$log") ]] || echo >>"$log"
  local offset pid status=0
  offset=$(stat -c %s "$log")
  TESK_STORE_FAULTS=$faults "$tesk" --headless --frames "$frames" --dt 0.0166 --seed "$((seed + k))" --size 320x180 --prefs "$store" \
    --log "$log" --script "$script" "$@" >/dev/null 2>"$work/run.err" &
  pid=$!
  sleep "$((wait_ms / 1000)).$(printf %03d $((wait_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  # Quietly: the shell would report every killed run.
  { wait "$pid"; } 2>/dev/null || status=$?
  if ((status == 0)); then
    ended_early=$((ended_early + 1))
  elif ((status != 128 + 9)); then
    fail "the game exited $status before its kill ($(tail -n 1 "$work/run.err"))"
  fi
  tail -c +$((offset + 1)) "$log" >"$work/run.log"
  refused=$((refused + $(grep -cF "$refused_on_purpose" "$work/run.log" || true)))
}
