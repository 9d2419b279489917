#!/usr/bin/env python3
"""Draws the include arrows between the rooms (folders) and floors (layers) of the tree.

The layers, lowest first: platform < engine < themed < shell < app. Every
source file's quoted #include of a path from the root ("themed/game/tesk.h")
is an arrow from the file's folder (its room) to the included file's folder. Reported:
  - upward arrows: a layer including a higher one;
  - circles: rooms of one layer that reach each other through arrows
    (a strongly connected set of rooms);
  - arrows back up: per layer, the fewest arrows between its rooms that
    point up whatever order the rooms are put in (the arrows that stop the
    rooms from standing on floors of their own).

  scripts/include-map.py                       the map and the counts
  scripts/include-map.py --dot map.dot         the rooms and arrows for Graphviz
  scripts/include-map.py --check --no-circles shell --most-back themed=4
      exits 1 on an upward arrow, a circle in a named layer, or more arrows
      back up in a layer than its ceiling
"""

import argparse
import os
import re
import sys
from collections import defaultdict

LAYERS = ["platform", "engine", "themed", "shell", "app"]
SOURCES = (".h", ".hpp", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_arrows(root):
    """{(from room, to room): [(file, included), ...]} over every source file of the layers."""
    files = {}
    for layer in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, layer)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    files[path] = os.path.join(folder, name)
    arrows = defaultdict(list)
    for path, full in sorted(files.items()):
        with open(full, encoding="utf-8", errors="replace") as text:
            for line in text:
                match = INCLUDE.match(line)
                # A path from the root names its room even before the file is there.
                if match and match.group(1).split("/")[0] in LAYERS:
                    included = match.group(1)
                    source, target = os.path.dirname(path), os.path.dirname(included)
                    if source != target:
                        arrows[(source, target)].append((path, included))
    rooms = {os.path.dirname(path) for path in files} | {room for arrow in arrows for room in arrow}
    return rooms, arrows


def layer_of(room):
    return room.split("/")[0]


def circles(rooms, arrows):
    """The strongly connected sets of more than one room (Tarjan's, without recursion)."""
    out = defaultdict(list)
    for source, target in arrows:
        out[source].append(target)
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(rooms):
        if start in index:
            continue
        work = [(start, iter(sorted(out[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            room, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(out[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[room] = min(low[room], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[room])
            if low[room] == index[room]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == room:
                        break
                if len(group) > 1:
                    found.append(sorted(group))
    return sorted(found)


def back_arrows(rooms, arrows):
    """The fewest arrows pointing up over every order of `rooms`, and one order
    (lowest first) that has that few: exact, by dynamic programming over sets of rooms."""
    rooms = sorted(rooms)
    n = len(rooms)
    bit = {room: 1 << i for i, room in enumerate(rooms)}
    # into[i]: the rooms with an arrow to room i. Placing room i above the set
    # below costs the arrows from the set up into i.
    into = [0] * n
    for source, target in arrows:
        if source in bit and target in bit:
            into[rooms.index(target)] |= bit[source]
    best = [0] + [None] * ((1 << n) - 1)
    choice = [0] * (1 << n)
    for below in range(1 << n):
        if best[below] is None:
            continue
        for i in range(n):
            if below & (1 << i):
                continue
            cost = best[below] + bin(into[i] & below).count("1")
            placed = below | (1 << i)
            if best[placed] is None or cost < best[placed]:
                best[placed] = cost
                choice[placed] = i
    order, left = [], (1 << n) - 1
    while left:
        i = choice[left]
        order.append(rooms[i])
        left &= ~(1 << i)
    order.reverse()
    rank = {room: i for i, room in enumerate(order)}
    up = sorted((s, t) for (s, t) in arrows if s in rank and t in rank and rank[t] > rank[s])
    return best[(1 << n) - 1], order, up


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--dot", help="write the rooms and arrows as a Graphviz file")
    parser.add_argument("--check", action="store_true", help="exit 1 on a fault")
    parser.add_argument("--no-circles", action="append", default=[], metavar="LAYER",
                        help="with --check: a circle between this layer's rooms is a fault")
    parser.add_argument("--most-back", action="append", default=[], metavar="LAYER=N",
                        help="with --check: more than N arrows back up in this layer is a fault")
    args = parser.parse_args()

    rooms, arrows = read_arrows(args.root)
    faults = []

    print("Arrows between layers (include lines):")
    between = defaultdict(int)
    for (source, target), lines in arrows.items():
        if layer_of(source) != layer_of(target):
            between[(layer_of(source), layer_of(target))] += len(lines)
    for (source, target), count in sorted(between.items(), key=lambda k: (LAYERS.index(k[0][0]), LAYERS.index(k[0][1]))):
        upward = LAYERS.index(target) > LAYERS.index(source)
        print(f"  {source} -> {target}: {count}{'  UPWARD' if upward else ''}")
    for (source, target), lines in sorted(arrows.items()):
        if LAYERS.index(layer_of(target)) > LAYERS.index(layer_of(source)):
            for path, included in lines:
                faults.append(f"{path}: includes {included}, an upward arrow from {layer_of(source)} to {layer_of(target)}")

    within = {(s, t): lines for (s, t), lines in arrows.items() if layer_of(s) == layer_of(t)}
    found = circles(rooms, within)
    print(f"Circles between rooms: {len(found)}")
    for group in found:
        layer = layer_of(group[0])
        print(f"  {layer}: {', '.join(r[len(layer) + 1:] or layer for r in group)}")
        if layer in args.no_circles:
            # The fewest arrows that close it: the ones to take out.
            _, _, closing = back_arrows(set(group), within)
            pairs = [f"{s} -> {t} ({within[(s, t)][0][0]} includes {within[(s, t)][0][1]})" for s, t in closing]
            faults.append(f"a circle between the rooms {', '.join(group)}, closed by " + "; ".join(pairs))

    ceilings = {}
    for item in args.most_back:
        layer, _, count = item.partition("=")
        ceilings[layer] = int(count)
    print("Arrows back up, per layer (the fewest over every order of its rooms):")
    for layer in LAYERS:
        own = {r for r in rooms if layer_of(r) == layer}
        count, order, up = back_arrows(own, within)
        print(f"  {layer}: {count}" + (f"  (rooms lowest first: {', '.join(r[len(layer) + 1:] or '.' for r in order)})" if count else ""))
        for source, target in up:
            lines = within[(source, target)]
            print(f"    {source} -> {target}: {lines[0][0]} includes {lines[0][1]}" +
                  (f" and {len(lines) - 1} more" if len(lines) > 1 else ""))
        if layer in ceilings and count > ceilings[layer]:
            faults.append(f"{layer}: {count} arrows back up, above its ceiling of {ceilings[layer]}")

    if args.dot:
        with open(args.dot, "w", encoding="utf-8") as dot:
            dot.write("digraph includes {\n  rankdir=BT;\n  node [shape=box];\n")
            for layer in LAYERS:
                dot.write(f'  subgraph "cluster_{layer}" {{\n    label="{layer}";\n')
                for room in sorted(r for r in rooms if layer_of(r) == layer):
                    dot.write(f'    "{room}";\n')
                dot.write("  }\n")
            for (source, target), lines in sorted(arrows.items()):
                dot.write(f'  "{source}" -> "{target}" [label="{len(lines)}"];\n')
            dot.write("}\n")

    if args.check and faults:
        for fault in faults:
            print(f"include-map: {fault}", file=sys.stderr)
        print(f"include-map: {len(faults)} faults in the include map", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
