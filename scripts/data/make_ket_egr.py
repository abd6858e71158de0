#!/usr/bin/python3
"""Writes files/Ket.egr, the extinction-group table, from the space-group tables of cctbx.

    scripts/data/make_ket_egr.py [output]      (default: files/Ket.egr beside this script's tree)

The table lists the 217 extinction groups in the numbering of the space-group search (the group
number of a crystal-system kind, lattice and extinction symbol). For each group:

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
import sys

from cctbx import sgtbx

BOX = 8

EXTINCTION_SYMBOLS = [
    "_ 1 1", "1 _ 1", "1 1 _", "1 a 1", "1 1 a", "b 1 1", "1 1 b", "c 1 1", "1 c 1", "n 1 1",
    "1 n 1", "1 1 n", "_ d d", "d _ d", "d d _", "d d d", "21 1 1", "1 21 1", "1 1 21", "21/b 1 1",
    "21/c 1 1", "21/n 1 1", "1 21/a 1", "1 21/c 1", "1 21/n 1", "1 1 21/a", "1 1 21/b", "1 1 21/n",
    "_ _ _", "21 _ _", "_ 21 _", "_ _ 21", "21 21 _", "21 _ 21", "_ 21 21", "21 21 21", "_ a _",
    "_ _ a", "b _ _", "_ _ b", "c _ _", "_ c _", "n _ _", "_ n _", "_ _ n", "b a _", "b c _",
    "b n _", "c a _", "c c _", "c n _", "n a _", "n c _", "n n _", "b _ a", "b _ b", "b _ n",
    "c _ a", "c _ b", "c _ n", "n _ a", "n _ b", "n _ n", "_ a a", "_ a b", "_ a n", "_ c a",
    "_ c b", "_ c n", "_ n a", "_ n b", "_ n n", "b a a", "b a b", "b a n", "b c a", "b c b",
    "b c n", "b n a", "b n b", "b n n", "c a a", "c a b", "c a n", "c c a", "c c b", "c c n",
    "c n a", "c n b", "c n n", "n a a", "n a b", "n a n", "n c a", "n c b", "n c n", "n n a",
    "n n b", "n n n", "(bc) _ _", "_ (ac) _", "_ _ (ab)", "(bc) a _", "(bc) _ a", "(bc) a a",
    "b (ac) _", "_ (ac) b", "b (ac) b", "c _ (ab)", "_ c (ab)", "c c (ab)", "_ 21 _", "41 _ _",
    "42 _ _", "41 21 c", "42 21 c", "42/n _ _", "41/a _ _", "_ _ d", "_ d d", "d _ d", "d d _",
    "d d d", "a _ d", "_ c d", "a c d", "31 _ _", "61 _ _", "62 _ _", "63 _ _", "(obv) _ _",
    "(rev) _ _", "(obv) _ c", "(rev) _ c", "n n c", "n c c", "n b c", "n b _", "n _ c", "_ n c",
    "_ c c", "_ b c", "_ b _", "_ 21 c", "_ _ c", "41 21 _", "42 21 _", "_  _", "_  c", "d  _ _",
    "d  _ c", "_  _ c", "a  _ d", "a  _ _", "1"]

LATTICE_LETTERS = {1: "P", 2: "A", 3: "B", 4: "C", 5: "I", 6: "F", 7: "R"}

# (number, kind, lattice, symbol): kind 1-3 monoclinic unique a/b/c, 4 orthorhombic, 5 tetragonal,
# 6 trigonal/hexagonal (hexagonal axes), 7 cubic, 8 rhombohedral axes, 9 triclinic.
GROUPS = [
    (1, 1, 1, 1), (2, 1, 1, 17), (3, 1, 1, 6), (4, 1, 1, 20), (5, 1, 1, 8), (6, 1, 1, 21), (7, 1, 1, 10),
    (8, 1, 1, 22), (9, 1, 4, 1), (10, 1, 4, 10), (11, 1, 3, 1), (12, 1, 3, 6), (13, 1, 5, 1), (14, 1, 5, 8),
    (15, 2, 1, 2), (16, 2, 1, 18), (17, 2, 1, 4), (18, 2, 1, 23), (19, 2, 1, 9), (20, 2, 1, 24), (21, 2, 1, 11),
    (22, 2, 1, 25), (23, 2, 4, 2), (24, 2, 4, 9), (25, 2, 2, 2), (26, 2, 2, 11), (27, 2, 5, 2), (28, 2, 5, 4),
    (29, 3, 1, 3), (30, 3, 1, 19), (31, 3, 1, 5), (32, 3, 1, 26), (33, 3, 1, 7), (34, 3, 1, 27), (35, 3, 1, 12),
    (36, 3, 1, 28), (37, 3, 3, 3), (38, 3, 3, 12), (39, 3, 2, 3), (40, 3, 2, 5), (41, 3, 5, 3), (42, 3, 5, 7)]
_ORTHO_P = [29, 32, 31, 35, 30, 34, 33, 36, 38, 40, 45, 37, 64, 65, 66, 42, 67, 68, 69, 44, 70, 71, 72, 39,
            55, 56, 57, 46, 73, 74, 75, 47, 76, 77, 78, 48, 79, 80, 81, 41, 58, 59, 60, 49, 82, 83, 84, 50,
            85, 86, 87, 51, 88, 89, 90, 43, 61, 62, 63, 52, 91, 92, 93, 53, 94, 95, 96, 54, 97, 98, 99]
_ORTHO_CENTRED = [(4, s) for s in (29, 32, 102, 42, 110, 41, 109, 50, 111)] + \
                 [(3, s) for s in (29, 31, 40, 101, 107, 39, 56, 106, 108)] + \
                 [(2, s) for s in (29, 30, 38, 37, 64, 100, 104, 103, 105)] + \
                 [(5, s) for s in (29, 102, 101, 68, 100, 58, 46, 76)] + \
                 [(6, s) for s in (29, 120, 121, 122, 123)]
_TETRA = [(1, s) for s in (29, 31, 114, 147, 113, 146, 145, 144, 143, 142, 42, 141, 44, 140, 43, 117, 139,
                           138, 137, 53, 136, 54, 135)] + \
         [(5, s) for s in (29, 113, 119, 42, 125, 118, 124, 126)]
_HEX = [(1, 29), (1, 127), (1, 145), (1, 42), (7, 131), (7, 133), (7, 132), (7, 134)]
_CUBIC = [(1, s) for s in (29, 30, 114, 113, 45, 154, 43, 63)] + [(5, s) for s in (29, 113, 119, 154, 153)] + \
         [(6, s) for s in (29, 113, 152, 150, 151)]


def _all_groups():
    groups = list(GROUPS)
    n = 42
    for s in _ORTHO_P:
        n += 1
        groups.append((n, 4, 1, s))
    for lattice, s in _ORTHO_CENTRED:
        n += 1
        groups.append((n, 4, lattice, s))
    for lattice, s in _TETRA:
        n += 1
        groups.append((n, 5, lattice, s))
    for lattice, s in _HEX:
        n += 1
        groups.append((n, 6, lattice, s))
    groups += [(193, 8, 7, 148), (194, 8, 7, 149), (195, 6, 1, 130), (196, 6, 1, 129), (197, 6, 1, 128),
               (198, 6, 1, 141)]
    n = 198
    for lattice, s in _CUBIC:
        n += 1
        groups.append((n, 7, lattice, s))
    groups.append((217, 9, 1, 155))
    assert [g[0] for g in groups] == list(range(1, 218))
    return groups


ALL_GROUPS = _all_groups()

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
    root = pathlib.Path(__file__).resolve().parents[2]
    out = sys.argv[1] if len(sys.argv) > 1 else root / "files" / "Ket.egr"
    write(build(), out)


if __name__ == "__main__":
    main()
