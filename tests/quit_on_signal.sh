#!/usr/bin/env bash
# quit_on_signal.sh TESK WORK: a headless run sent SIGTERM once it has saved
# quits as a closed window does: status 0, the quit hook's save logged after
# the signal, and the run report written.
set -euo pipefail
tesk=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
"$tesk" --headless --frames 1000000 --size 32x18 --seed 1 --skin 1 --prefs "$work/store.db" \
  --log "$work/run.log" --report "$work/report.json" 2>"$work/run.err" &
pid=$!
# The machine saves as it opens; wait for that line (a sanitizer build starts slowly).
for _ in $(seq 600); do
  grep -q '^Saving game1: ' "$work/run.log" 2>/dev/null && break
  sleep 0.1
done
grep -q '^Saving game1: ' "$work/run.log" || { kill -KILL $pid; echo "the run never saved"; exit 1; }
before=$(grep -c '^Saving game1: ' "$work/run.log")
kill -TERM $pid
status=0
wait $pid || status=$?
[[ $status == 0 ]] || { echo "SIGTERM ended the run with status $status: $(cat "$work/run.err")"; exit 1; }
after=$(grep -c '^Saving game1: ' "$work/run.log")
((after > before)) || { echo "no save after the signal ($before saves before, $after after)"; exit 1; }
[[ -s $work/report.json ]] || { echo "no run report after the signal"; exit 1; }
echo "quit on SIGTERM: status 0, $((after - before)) save(s) after it, report written"
