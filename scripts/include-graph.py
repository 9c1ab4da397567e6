#!/usr/bin/env python3
"""Figures of the include graph as a reader of the folder tree sees it.

    scripts/include-graph.py [--rev REV] [--dot]

Every `#include "engine/..."`, `"game/..."` or `"app/..."` of every source file is an
arrow from the file's folder to the header's folder. The tree is read at the depth a
newcomer opens it (`game/fish`, `game/match`, `engine/sdl`: the first folder below
`engine/`, `game/` and `app/`); a nested folder counts as its parent. An arrow "runs
back up" when it lies on a cycle of that graph: then the tree cannot be drawn floor by
floor, however the folders are ordered. The floors file keeps the full-depth graph
acyclic; this keeps the tree a reader sees honest too.

Also counted: calls of `::Instance()` in the deep code (the fish, the player's
controller, the match HUD), which is handed what it needs instead, and in all of
`game/` and `app/`.

With --rev, the figures of a git revision instead of the working tree (to compare a
change with what came before). --dot prints the collapsed graph in Graphviz form.
"""
import argparse
import collections
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|app)/[^"]+)"', re.M)
INSTANCE = re.compile(r"::Instance\(\)")
# The deep code: it gets its match, store, tuning and services handed in.
DEEP = (re.compile(r"^game/fish/"), re.compile(r"^game/match/PlayerController\."),
        re.compile(r"^game/screens/UIGamePlay[^/]*$"))


def sources(rev):
    if rev:
        names = subprocess.run(["git", "-C", str(ROOT), "ls-tree", "-r", "--name-only", rev],
                               check=True, capture_output=True, text=True).stdout.split()
    else:
        names = subprocess.run(["git", "-C", str(ROOT), "ls-files", "--cached", "--others",
                                "--exclude-standard"], check=True, capture_output=True,
                               text=True).stdout.split()
    for name in names:
        if not re.match(r"^(engine|game|app)/.*\.(h|cpp)$", name):
            continue
        if rev:
            text = subprocess.run(["git", "-C", str(ROOT), "show", f"{rev}:{name}"], check=True,
                                  capture_output=True, text=True).stdout
        else:
            path = ROOT / name
            if not path.exists():
                continue
            text = path.read_text(errors="replace")
        yield name, text


def node(path):
    """The folder of `path` at the depth the tree is read: engine/x, game/x, app/x, app."""
    parts = path.split("/")[:-1]
    return "/".join(parts[:2]) if len(parts) >= 2 else parts[0]


def cyclic_edges(edges):
    """The edges that lie on a cycle: those whose ends share a strongly connected part."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on, comp = {}, {}, [], set(), {}
    counter = [0]

    def visit(v):  # Tarjan; the graph has a few dozen nodes
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on.discard(w)
                comp[w] = v
                if w == v:
                    break

    for v in list(graph):
        if v not in index:
            visit(v)
    return {(a, b) for a, b in edges if comp.get(a) == comp.get(b)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--rev")
    ap.add_argument("--dot", action="store_true")
    args = ap.parse_args()

    edges = collections.Counter()
    deep_instance = collections.Counter()
    all_instance = 0
    for name, text in sources(args.rev):
        src = node(name)
        for header in INCLUDE.findall(text):
            dst = node(header)
            if dst != src:
                edges[(src, dst)] += 1
        calls = len(INSTANCE.findall(text))
        if name.startswith(("game/", "app/")):
            all_instance += calls
        if calls and any(p.search(name) for p in DEEP):
            deep_instance[name] += calls

    if args.dot:
        print("digraph includes {")
        back = cyclic_edges(set(edges))
        for (a, b), n in sorted(edges.items()):
            style = ' [color=red,label="%d"]' % n if (a, b) in back else ""
            print(f'  "{a}" -> "{b}"{style};')
        print("}")
        return 0

    back = cyclic_edges(set(edges))
    print(f"folders as the tree shows them: {len({x for e in edges for x in e})}")
    print(f"arrows between them: {len(edges)} ({sum(edges.values())} includes)")
    print(f"arrows running back up (on a cycle): {len(back)} ({sum(edges[e] for e in back)} includes)")
    for a, b in sorted(back):
        print(f"  {a} -> {b}: {edges[(a, b)]}")
    print(f"::Instance() calls in the fish, the player's controller and the match HUD: "
          f"{sum(deep_instance.values())}")
    for name, n in sorted(deep_instance.items()):
        print(f"  {name}: {n}")
    print(f"::Instance() calls in game/ and app/: {all_instance}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
