#!/usr/bin/python3
"""Writes files/Ket.egr, the extinction-group table, from the space-group tables of cctbx.

    scripts/data/make_ket_egr.py [output]      (default: files/Ket.egr beside this script's tree)

The table lists the 217 extinction groups in the numbering of the space-group search (the group
number of a crystal-system kind, lattice and extinction symbol), read with the extinction symbols
from the program's own tables (core/data/space_group_search/extinction_groups.cpp, core/data/space_group_search/space_group_search_tables.cpp). For each group:

    a header line: the group number and the number k of lines that follow (two I4 fields);
    k lines: for every Laue class of the group, in the search's order of Laue classes, a line
    "Laue class <class>" (the class from the 11th character on) followed by the symbols of its space-group settings in space-group number order.

The reader takes the first space-group line of a group as the automatic choice.

How a setting is put into its group. The extinction symbol of a group is read as reflection
conditions: the lattice centring, and for every position of the symbol the screw axis along its
direction (21, 31, 41, 42, 61, 62, 63: the axial reflections with h.t integer) and the glide planes
perpendicular to it (a, b, c, n, d and the double glides (ab), (ac), (bc): the zone of reflections
perpendicular to the direction with h.t integer). A reflection is extinct when one of its
equivalents under the setting's Laue group breaks a condition. Every setting of the cctbx table
whose systematic absences (sgtbx is_sys_absent over a box of indices) equal the extinctions of a
symbol of its crystal-system kind belongs to that group; where two symbols of one kind extinguish
the same reflections (31 and 62 along c, 21 and 42 along a in the cubic system), the Laue class
decides. Every setting must fall into exactly one group and every group must receive a setting.

R groups on hexagonal axes in the reverse setting have no symbol of their own in the program's
symbol parser; their lines are the obverse symbols, and their Laue line says that the data are to
be re-indexed (-h, -k, l) first.
"""

import itertools
import pathlib
import re
import sys

from cctbx import sgtbx

BOX = 8

ROOT = pathlib.Path(__file__).resolve().parents[2]


def _cpp_block(path, start):
    """The text between the opening brace after `start` and its matching closing brace."""
    text = (ROOT / path).read_text()
    at = text.index(start)
    at = text.index("{", at)
    depth = 0
    for i in range(at, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return text[at + 1:i]
    raise SystemExit(f"unbalanced block {start} in {path}")


# The program's own tables are the one source of the symbols and of the group numbering.
EXTINCTION_SYMBOLS = re.findall(r'"([^"]*)"', _cpp_block("core/data/space_group_search/space_group_search_tables.cpp", "kExtinctionSymbolTexts ="))
ALL_GROUPS = [tuple(int(v) for v in m) for m in
              re.findall(r"\{(\d+), (\d+), (\d+), (\d+)\}", _cpp_block("core/data/space_group_search/extinction_groups.cpp", "kGroups["))]
assert len(EXTINCTION_SYMBOLS) == 155 and [g[0] for g in ALL_GROUPS] == list(range(1, 218))

LATTICE_LETTERS = {1: "P", 2: "A", 3: "B", 4: "C", 5: "I", 6: "F", 7: "R"}

# Laue classes of each kind in the search's order, with a representative group of each.
LAUE_CLASSES = {
    1: [("2/m 1 1", "P 2/m 1 1")], 2: [("1 2/m 1", "P 1 2/m 1")], 3: [("1 1 2/m", "P 1 1 2/m")],
    4: [("m m m", "P m m m")], 5: [("4/m", "P 4/m"), ("4/m m m", "P 4/m m m")],
    6: [("-3", "P -3"), ("-3 m 1", "P -3 m 1"), ("-3 1 m", "P -3 1 m"), ("6/m", "P 6/m"), ("6/m m m", "P 6/m m m")],
    7: [("m -3", "P m -3"), ("m -3 m", "P m -3 m")], 8: [("-3", "R -3 :R"), ("-3 m", "R -3 m :R")],
    9: [("-1", "P -1")]}

GLIDE = {"a": (0.5, 0, 0), "b": (0, 0.5, 0), "c": (0, 0, 0.5)}
AXES = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]


def _plane_glides(token, normal, kind):
    """Translations of the glides a symbol token names for the plane perpendicular to normal."""
    inplane = [i for i in range(3) if normal[i] == 0] if normal in AXES else None
    if token in ("a", "b", "c"):
        return [GLIDE[token]]
    if token.startswith("("):
        return [GLIDE[x] for x in token[1:-1]]
    if token == "n":
        if normal in AXES:
            t = [0.0, 0.0, 0.0]
            for i in inplane:
                t[i] = 0.5
            return [tuple(t)]
        return [(0.5, 0.5, 0.5)]  # diagonal plane of the cubic and rhombohedral symbols
    if token == "d":
        if normal in AXES:
            t = [0.0, 0.0, 0.0]
            for i in inplane:
                t[i] = 0.25
            return [tuple(t)]
        return [(0.25, 0.25, 0.25)]
    raise ValueError(token)


def _directions(kind, n):
    """Symmetry direction of each symbol position (as an index-space dot-product vector)."""
    if kind in (1, 2, 3):
        return AXES
    if kind == 4:
        return AXES
    if kind == 5:
        return [(0, 0, 1), (1, 0, 0), (1, -1, 0)]
    if kind == 6:
        return [(0, 0, 1), (1, 0, 0), (1, -1, 0)][:n] if n == 3 else [(0, 0, 1), (1, 0, 0)]
    if kind == 7:
        return [(0, 0, 1), (1, 1, 1), (1, -1, 0)]
    if kind == 8:
        return [(1, 1, 1), (1, -1, 0)]
    return []


def symbol_conditions(kind, lattice, symbol):
    """(axial, zonal) conditions of an extinction symbol on representative directions.

    axial: list of (axis vector, translation); zonal: list of (plane normal, translation)."""
    text = EXTINCTION_SYMBOLS[symbol - 1]
    tokens = text.split()
    reverse = False
    if tokens and tokens[0] in ("(obv)", "(rev)"):
        reverse = tokens[0] == "(rev)"
        tokens = tokens[1:]
    axial, zonal = [], []
    if kind == 9:
        return axial, zonal, reverse
    dirs = _directions(kind, len(tokens))
    for pos, token in enumerate(tokens):
        if token in ("_", "1"):
            continue
        d = dirs[pos]
        screw, glide = token, None
        if "/" in token:
            screw, glide = token.split("/")
        elif not token[0].isdigit():
            screw, glide = None, token
        if screw:
            order, shift = int(screw[0]), int(screw[1])
            axis_dir = d if kind != 7 else (1, 0, 0)
            axial.append((axis_dir, tuple(shift / order * x for x in axis_dir)))
        if glide:
            normal = d
            if kind == 7 and pos == 0:
                normal = (0, 0, 1)
            # The cubic first-position glide translates along the next axis (a glide normal to c).
            for t in _plane_glides(glide, normal, kind):
                zonal.append((normal, t))
    return axial, zonal, reverse


def lattice_absent(lattice, kind, reverse, h):
    x, y, z = h
    if lattice == 2:
        return (y + z) % 2 != 0
    if lattice == 3:
        return (x + z) % 2 != 0
    if lattice == 4:
        return (x + y) % 2 != 0
    if lattice == 5:
        return (x + y + z) % 2 != 0
    if lattice == 6:
        return (x + y) % 2 != 0 or (y + z) % 2 != 0
    if lattice == 7 and kind == 6:
        return ((x - y + z) if reverse else (-x + y + z)) % 3 != 0
    return False


def _not_integer(v):
    return abs(v - round(v)) > 1e-6


def symbol_absent(kind, lattice, symbol, h):
    axial, zonal, reverse = symbol_conditions(kind, lattice, symbol)
    if lattice_absent(lattice, kind, reverse, h):
        return True
    for axis, t in axial:
        on_axis = all(h[i] == 0 for i in range(3) if axis[i] == 0)
        if on_axis and _not_integer(sum(h[i] * t[i] for i in range(3))):
            return True
    for normal, t in zonal:
        if sum(h[i] * normal[i] for i in range(3)) == 0 and _not_integer(sum(h[i] * t[i] for i in range(3))):
            return True
    return False


def box():
    return [h for h in itertools.product(range(-BOX, BOX + 1), repeat=3) if h != (0, 0, 0)]


def laue_rotations(group):
    laue = group.build_derived_laue_group()
    return sorted(set(tuple(op.r().num()) for op in laue.all_ops()))


def apply(r, h):
    # Reflections transform as row vectors: h' = h R.
    return tuple(sum(h[i] * r[3 * i + j] for i in range(3)) for j in range(3))


def symbol_signature(entry, rotations, indices):
    _, kind, lattice, symbol = entry
    absent = set()
    cache = {}
    for h in indices:
        extinct = False
        for r in rotations:
            g = apply(r, h)
            if g not in cache:
                cache[g] = symbol_absent(kind, lattice, symbol, g)
            if cache[g]:
                extinct = True
                break
        if extinct:
            absent.add(h)
    return frozenset(absent)


def setting_signature(group, indices):
    return frozenset(h for h in indices if group.is_sys_absent(h))


def kind_of(info, symbol_text, extension):
    number = info.type().number()
    if number <= 2:
        return 9
    if number <= 15:
        for op in info.group().all_ops():
            if not op.r().is_unit_mx():
                axis = tuple(abs(v) for v in op.r().info().ev())
                return {(1, 0, 0): 1, (0, 1, 0): 2, (0, 0, 1): 3}[axis]
    if number <= 74:
        return 4
    if number <= 142:
        return 5
    if number <= 194:
        return 8 if extension == "R" else 6
    return 7


def settings():
    """Every setting of the cctbx table once, keyed by its symbol without origin or axes suffix."""
    seen = set()
    out = []
    for s in sgtbx.space_group_symbol_iterator():
        ext = s.extension()
        info = sgtbx.space_group_info(symbol=s.universal_hermann_mauguin())
        text = s.hermann_mauguin()
        key = (text, ext == "R")
        if key in seen:
            continue
        seen.add(key)
        out.append((text, ext, info))
    return out


def rotation_set(group):
    return frozenset(o.r().as_xyz() for o in group.build_derived_laue_group().all_ops())


def laue_index(kind, group):
    """Position of the group's Laue class in LAUE_CLASSES[kind] (rotations compared, centring aside)."""
    ops = rotation_set(group)
    for i, (_, rep) in enumerate(LAUE_CLASSES[kind]):
        if rotation_set(sgtbx.space_group_info(symbol=rep).group()) == ops:
            return i
    raise ValueError(f"no Laue class of kind {kind} for {group.type().lookup_symbol()}")


def laue_class_allowed(entry, laue_idx):
    """Where two symbols of one kind share their extinctions, the Laue class decides."""
    _, kind, lattice, symbol = entry
    if kind == 6:
        screw = EXTINCTION_SYMBOLS[symbol - 1].split()[0]
        if screw in ("61", "62", "63"):
            return laue_idx >= 3
        if screw == "31":
            return laue_idx <= 2
    if kind == 7 and lattice == 1:
        if symbol == 30:
            return laue_idx == 0
        if symbol == 114:
            return laue_idx == 1
    return True


def build():
    indices = box()
    members = {g[0]: [] for g in ALL_GROUPS}
    sig_cache = {}
    for text, ext, info in settings():
        kind = kind_of(info, text, ext)
        group = info.group()
        variants = [(group, False)]
        if kind == 6 and text.startswith("R"):
            variants.append((group.change_basis(sgtbx.change_of_basis_op("-x,-y,z")), True))
        for g, reverse in variants:
            sig = setting_signature(g, indices)
            rot = laue_rotations(g)
            laue_idx = laue_index(kind, g)
            found = []
            for entry in ALL_GROUPS:
                if entry[1] != kind or not laue_class_allowed(entry, laue_idx):
                    continue
                if LATTICE_LETTERS.get(entry[2]) != text[0] and not (kind == 8 and entry[2] == 7):
                    continue
                key = (entry[0], tuple(sorted(map(tuple, rot))))
                if key not in sig_cache:
                    sig_cache[key] = symbol_signature(entry, rot, indices)
                if sig_cache[key] == sig:
                    found.append(entry[0])
            if len(found) != 1:
                raise SystemExit(f"{text} {ext} (reverse={reverse}): matches {found}")
            members[found[0]].append((info.type().number(), laue_idx, text, reverse))
    for number, lst in members.items():
        if not lst:
            raise SystemExit(f"extinction group {number} received no setting")
    return members


def write(members, path):
    lines = []
    for number, kind, lattice, symbol in ALL_GROUPS:
        entries = sorted(members[number], key=lambda m: (m[1], m[0]))
        body = []
        current = None
        for sg_number, laue_idx, text, reverse in entries:
            if laue_idx != current:
                current = laue_idx
                name = LAUE_CLASSES[kind][laue_idx][0]
                note = "  (reverse: re-index -h,-k,l)" if reverse else ""
                body.append(f"Laue class {name}{note}")
            body.append(text)
        lines.append(f"{number:4d}{len(body):4d}")
        lines.extend(body)
    pathlib.Path(path).write_text("\n".join(lines) + "\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else ROOT / "files" / "Ket.egr"
    write(build(), out)


if __name__ == "__main__":
    main()
