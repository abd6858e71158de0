#!/usr/bin/env python3
"""Checks that includes point down the layers of the tree.

Layers, bottom up: core/base, core/crystal, core/blocks, core/model, core/files, core/data,
core/maps, then phasing, building, refinement, substructure, replacement and output side by side,
core/run, the window layers (gui, viewer) and viewer_app. A file may include its own layer and
the layers below it. The exceptions are the headers named in scripts/layers_allow.txt: each only
declares run-wide values (or a call) that a later subsystem owns and a lower one reads, and says why.

Prints every include that breaks the rule and exits 1 when there is one; with --pairs it also
lists the folders that include each other both ways.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAYERS = [
    ["core/base"],
    ["core/crystal"],
    ["core/blocks"],
    ["core/model"],
    ["core/files"],
    ["core/data"],
    ["core/maps"],
    ["core/phasing", "core/building", "core/refinement", "core/substructure", "core/replacement",
     "core/output"],
    ["core/run"],
    ["gui", "viewer"],
    ["viewer_app"],
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                return rank
    return None


def folder_of(path):
    """The folder that the pair check compares: a sub-folder of base, data or phasing, else the top one."""
    parts = path.split("/")
    if parts[0] == "core" and len(parts) > 3 and parts[1] in ("base", "data", "phasing"):
        return "/".join(parts[:3])
    return "/".join(parts[:2]) if parts[0] == "core" else parts[0]


def read_allow_list():
    allowed = {}
    with open(os.path.join(ROOT, "scripts", "layers_allow.txt")) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            header, _, reason = line.partition(" ")
            if not reason.strip():
                sys.exit("layers_allow.txt: " + header + " gives no reason")
            allowed[header] = reason.strip()
    return allowed


def sources():
    for top in ("core", "gui", "viewer", "viewer_app"):
        for directory, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".hpp", ".inc")):
                    yield os.path.relpath(os.path.join(directory, name), ROOT)


def main():
    allowed = read_allow_list()
    used = set()
    upward = []
    edges = {}
    for path in sources():
        with open(os.path.join(ROOT, path), errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if layer_of(target) is None:
                continue
            a, b = folder_of(path), folder_of(target)
            if a != b:
                edges.setdefault((a, b), []).append((path, target))
            if layer_of(target) > layer_of(path):
                if target in allowed:
                    used.add(target)
                else:
                    upward.append((path, target))
    for path, target in upward:
        print("upward include: " + path + " -> " + target)
    for header in sorted(set(allowed) - used):
        print("allow-list entry no longer needed: " + header)
    if "--pairs" in sys.argv:
        for (a, b), links in sorted(edges.items()):
            if a < b and (b, a) in edges:
                back = edges[(b, a)]
                print("both ways: %s (%d) <-> %s (%d), e.g. %s -> %s and %s -> %s" % (
                    a, len(links), b, len(back), links[0][0], links[0][1], back[0][0], back[0][1]))
    return 1 if upward or set(allowed) - used else 0


if __name__ == "__main__":
    sys.exit(main())
