#!/usr/bin/env python3
"""Fails when the areas of main/ and platform/ include each other in a cycle, when platform/ reaches
above main/core/base/, when one skin's folder includes another's (main/skins/<skin>/: what two
skins share lives in main/skins itself or below it), or when the view kit (platform/view) includes
the X11 backend or an X11 header: the backend implements the kit's interfaces, never the reverse. An area is a folder of main/ or platform/ with
everything below it (main/skins with each skin's folder, platform/view); main/core/base is a layer
of its own, and the files right in platform/ are one more. An #include "main/..." or "platform/..."
is an edge from the including file's area to the included file's area.

Usage: scripts/check-layers.py [ROOT]   (prints the offending edges and exits 1 on a violation)
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:main|platform)/[^"]+)"')
# What the view kit may not include: it knows no window system.
WINDOW_SYSTEM = re.compile(r'^\s*#\s*include\s+(?:<(?:xcb|X11)/[^>]+>|"platform/x11/[^"]+")')
# What platform/ may use of main/: the leaves every layer shares.
PLATFORM_MAY_USE = ("main/core/base",)


def area(folder):
    parts = folder.split("/")
    if parts[:3] == ["main", "core", "base"]:
        return "/".join(parts[:3])
    return "/".join(parts[:2])


def skin_folder(path):
    """The skin folder a path lies in (main/skins/<skin>/...), or None."""
    parts = path.split("/")
    return parts[2] if len(parts) > 3 and parts[:2] == ["main", "skins"] else None


def include_graph(root, crossings=None, windowing=None):
    """Area edges; `crossings` (a list), when given, collects "file -> header" for every include of
    one skin's folder from another's, and `windowing` every include of the window system in the view
    kit."""
    edges = defaultdict(lambda: defaultdict(list))  # folder -> folder -> ["file -> header"]
    for top in ("main", "platform"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                here = area(os.path.relpath(folder, root))
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        if windowing is not None and here == "platform/view" and WINDOW_SYSTEM.match(line):
                            windowing.append(f"{os.path.relpath(path, root)}: {line.strip()}")
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        there = area(os.path.dirname(m.group(1)))
                        rel = os.path.relpath(path, root)
                        if crossings is not None and skin_folder(rel) and skin_folder(m.group(1)) not in (None, skin_folder(rel)):
                            crossings.append(f"{rel} -> {m.group(1)}")
                        if there != here:
                            edges[here][there].append(f"{os.path.relpath(path, root)} -> {m.group(1)}")
    return edges


def cycles(edges):
    """Strongly connected components with more than one folder (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    nodes = set(edges) | {t for s in edges.values() for t in s}
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    component.append(top)
                    if top == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    crossings, windowing = [], []
    edges = include_graph(root, crossings, windowing)
    failed = False
    for why in crossings:
        failed = True
        print(f"one skin's folder includes another's: {why}")
    for why in windowing:
        failed = True
        print(f"the view kit includes the window system: {why}")
    for component in cycles(edges):
        failed = True
        members = set(component)
        print("include cycle between areas: " + ", ".join(component))
        for a in component:
            for b, why in sorted(edges[a].items()):
                if b in members:
                    print(f"  {a} -> {b}: {why[0]}" + (f" (+{len(why) - 1} more)" if len(why) > 1 else ""))
    for a, targets in sorted(edges.items()):
        if not a.startswith("platform"):
            continue
        for b, why in sorted(targets.items()):
            if b.startswith("main") and not b.startswith(PLATFORM_MAY_USE):
                failed = True
                print(f"platform reaches above main/core/base: {a} -> {b}: {why[0]}")
    if failed:
        return 1
    print(f"layers ok: {len(edges)} areas, no include cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
