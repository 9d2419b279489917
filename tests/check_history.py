#!/usr/bin/env python3
"""Checks the round history in run reports: check_history.py ROUNDS FIRST [SECOND].

FIRST is the report of a run on a fresh store that played at least ROUNDS
rounds: its machine's history holds them all, or the last 50 of more, each round's balance after
is its balance before less its stake plus its wins, one round's before is the
last one's after (or that and the 1000 coins of a level-up, or a bonus
round's coins when the round before won one), the last round's after is the
machine's balance (or that less a level-up's coins), and the session and the
totals count every round. SECOND, a later run on the same store that played
none, lists the same rounds, a session of none and the same totals.
"""
import json
import sys


def fail(message):
    print("check_history: " + message)
    sys.exit(1)


def history(report):
    machines = report["saved"]["history"]
    if len(machines) != 1:
        fail(f"expected one machine's history, got {list(machines)}")
    return next(iter(machines.values()))


def main(rounds, first_file, second_file=None):
    first = json.load(open(first_file))
    played = first["machines"][0]["roundsCompleted"]
    if played < rounds:
        fail(f"{first_file}: {played} rounds played, expected at least {rounds}")
    kept = history(first)
    if len(kept) != min(played, 50):
        fail(f"{first_file}: the history holds {len(kept)} rounds, expected {min(played, 50)}")
    for n, r in enumerate(kept, 1):
        if r["after"] != r["before"] - r["stake"] + sum(w["coins"] for w in r["wins"]):
            fail(f"round {n}: after {r['after']} is not before {r['before']} - stake {r['stake']} + its wins")
        if len(r["grid"]) != 3 or any(len(row) != 5 for row in r["grid"]):
            fail(f"round {n}: expected a grid of 3 rows of 5 symbols")
    for n, (a, b) in enumerate(zip(kept, kept[1:]), 2):
        gap = b["before"] - a["after"]
        if gap != 0 and gap % 1000 != 0 and not a["bonusRoundsWon"]:
            fail(f"round {n}: before {b['before']} does not follow the last round's after {a['after']}")
    balance = first["machines"][0]["balance"]
    if (balance - kept[-1]["after"]) % 1000 != 0 and not kept[-1]["bonusRoundsWon"]:
        fail(f"the last round's after {kept[-1]['after']} is not the machine's balance {balance}")
    session, totals = first["saved"]["session"], first["saved"]["totals"]
    if session != totals or session["spins"] != played:
        fail(f"session {session} and totals {totals}: expected both to count the {played} rounds")
    if session["staked"] < sum(r["stake"] for r in kept) or session["largest"] < max(
            sum(w["coins"] for w in r["wins"]) for r in kept):
        fail(f"session {session}: fewer coins than the kept rounds'")
    if second_file:
        second = json.load(open(second_file))
        if history(second) != kept:
            fail(f"{second_file}: the history differs from the first run's")
        if second["saved"]["totals"] != totals:
            fail(f"{second_file}: totals {second['saved']['totals']}, expected the first run's {totals}")
        if second["saved"]["session"]["spins"] != 0:
            fail(f"{second_file}: a new run's session counts {second['saved']['session']['spins']} spins")
    print(f"check_history: {played} rounds played, {len(kept)} kept and in order")


if __name__ == "__main__":
    main(int(sys.argv[1]), *sys.argv[2:])
