#!/usr/bin/python3
"""Writes files/Ket.spg, the program's space-group list, from the space-group tables of cctbx.

    scripts/data/make_ket_spg.py [output]      (default: files/Ket.spg beside this script's tree)

The file is read by three readers, so every record keeps all of their column rules:

  cols  1-12  symbol: lower-case Hermann-Mauguin symbol, groups separated by one blank
  col   13    blank (one reader takes the symbol from cols 1-13, another the type from 13-15)
  cols 14-15  type code 1-26
  cols 16-20  space-group number
  cols 21-50  six 5-column reals: the asymmetric-unit box as denominators v of the limits 1/v
              (lower x, upper x, lower y, upper y, lower z, upper z; 0 stands for the limit 0)
  col   51    blank
  cols 52-63  six 2-column counts of extra box conditions (always 0 here: plain boxes)

Lines 1-26 are the type records: record t describes the Patterson symmetry of type t, and its
box is the Patterson box of every group of that type. The group records follow, ordered by
space-group number, the reference setting first; then the end line "$$$$". No synonym lines
follow it: symbols written without blanks are matched against the group records themselves.
Line 1 never begins with "p 1", since the header is always written.

Type codes. The type is the Patterson symmetry of the group: its Laue class together with its
lattice centring. The readers fix the numbering: the rotation-search limits treat 1 as
triclinic, 2 and 3 as monoclinic (decided by the cell angles), 4-9 and 21-23 alike (mmm-like
ranges), 10-11 (4/m), 12-13 and 24-26 (4/mmm-like), 14-15 (-3), 16-18 (-3m), 19 (6/m) and 20
(6/mmm); the translation search reads 21-26 as the cubic classes. Within a class the lattices
follow the order of the lattice-type index P, A, B, C, I, F, R:

   1 -1 P      2 2/m P     3 2/m centred (A, B, C, I)
   4-9 mmm P, A, B, C, I, F
  10-11 4/m P, I            12-13 4/mmm P, I
  14-15 -3 P, R             16-18 -3m: P -3 1 m, P -3 m 1, R -3 m
  19 6/m P                  20 6/mmm P
  21-23 m-3 P, I, F         24-26 m-3m P, I, F

So the translation search sees: P cubic (21, 24) the whole cell, I m-3 (22) half of every
edge, I and F m-3m (25, 26) the tetragonal Cheshire cell, F m-3 (23) the whole cell; none of
these regions is smaller than the true region of distinct origins of any group of the type.

Boxes. A box is [0, u1] x [0, u2] x [0, u3] with every u in UPPER_LIMITS. The Fourier box of a
symbol is the box of least volume that holds a copy of every point of the cell under each of
the symbol's settings (origin choices 1 and 2 share one symbol, so both must be covered); the
Patterson box of a type is the least box that does so for the Patterson group of every group of
that type. Validity is tested on a grid of points, points on a box face counting as inside.
"""

import itertools
import pathlib
import sys

import numpy as np
from cctbx import sgtbx

UPPER_LIMITS = [1 / 8, 1 / 6, 1 / 4, 1 / 3, 3 / 8, 1 / 2, 2 / 3, 3 / 4, 1.0]

# Type code from (Laue class, lattice letter). Monoclinic centred lattices all give 3.
TYPE_TABLE = {
    ('-1', 'P'): 1,
    ('2/m', 'P'): 2,
    ('2/m', 'A'): 3, ('2/m', 'B'): 3, ('2/m', 'C'): 3, ('2/m', 'I'): 3,
    ('mmm', 'P'): 4, ('mmm', 'A'): 5, ('mmm', 'B'): 6, ('mmm', 'C'): 7, ('mmm', 'I'): 8, ('mmm', 'F'): 9,
    ('4/m', 'P'): 10, ('4/m', 'I'): 11,
    ('4/mmm', 'P'): 12, ('4/mmm', 'I'): 13,
    ('-3', 'P'): 14, ('-3', 'R'): 15,
    ('-31m', 'P'): 16, ('-3m1', 'P'): 17, ('-3m', 'R'): 18,
    ('6/m', 'P'): 19, ('6/mmm', 'P'): 20,
    ('m-3', 'P'): 21, ('m-3', 'I'): 22, ('m-3', 'F'): 23,
    ('m-3m', 'P'): 24, ('m-3m', 'I'): 25, ('m-3m', 'F'): 26,
}

# The type records: the symmorphic centrosymmetric group of each Patterson symmetry, whose own
# asymmetric unit is that Patterson box. (symbol, Hall symbol, number)
TYPE_RECORDS = [
    ('P -1', '-P 1', 2),
    ('P 2/m', '-P 2y', 10),
    ('C 2/m', '-C 2y', 12),
    ('P m m m', '-P 2 2', 47),
    ('A m m m', '-A 2 2', 65),
    ('B m m m', '-B 2 2', 65),
    ('C m m m', '-C 2 2', 65),
    ('I m m m', '-I 2 2', 71),
    ('F m m m', '-F 2 2', 69),
    ('P 4/m', '-P 4', 83),
    ('I 4/m', '-I 4', 87),
    ('P 4/m m m', '-P 4 2', 123),
    ('I 4/m m m', '-I 4 2', 139),
    ('P -3', '-P 3', 147),
    ('R -3', '-R 3', 148),
    ('P -3 1 m', '-P 3 2', 162),
    ('P -3 m 1', '-P 3 2"', 164),
    ('R -3 m', '-R 3 2"', 166),
    ('P 6/m', '-P 6', 175),
    ('P 6/m m m', '-P 6 2', 191),
    ('P m -3', '-P 2 2 3', 200),
    ('I m -3', '-I 2 2 3', 204),
    ('F m -3', '-F 2 2 3', 202),
    ('P m -3 m', '-P 4 2 3', 221),
    ('I m -3 m', '-I 4 2 3', 229),
    ('F m -3 m', '-F 4 2 3', 225),
]

# Short monoclinic symbols (unique axis b), listed first for their groups so that a look-up by
# number returns the familiar form and a user's p21/c finds p 21/c.
MONOCLINIC_SHORT = {
    3: 'P 2', 4: 'P 21', 5: 'C 2', 6: 'P m', 7: 'P c', 8: 'C m', 9: 'C c', 10: 'P 2/m',
    11: 'P 21/m', 12: 'C 2/m', 13: 'P 2/c', 14: 'P 21/c', 15: 'C 2/c',
}


def symbol_ok(name):
    """The form the look-up's symbol check accepts: lattice letter, blank, at most three groups,
    each a letter, or an axis (a digit, a screw pair with a smaller second digit, or minus and a
    digit) optionally followed by '/' and a letter; digits 1-6 without 5 as an axis."""
    if len(name) > 12 or len(name) < 3 or name[0] not in 'pabcifr' or name[1] != ' ':
        return False
    groups = name[2:].split(' ')
    if len(groups) > 3 or any(g == '' for g in groups):
        return False
    for g in groups:
        head, _, plane = g.partition('/')
        if plane and (plane not in 'mabcnd' or len(plane) != 1):
            return False
        if head in list('mabcnd') and not plane and '/' not in g:
            continue
        if head.startswith('-'):
            if len(head) != 2 or head[1] not in '12346':
                return False
        elif len(head) == 1:
            if head not in '12346':
                return False
        elif len(head) == 2:
            if head[0] not in '12346' or head[1] not in '123456' or head[1] >= head[0]:
                return False
        else:
            return False
        if '/' in g and not plane:
            return False
    return True


def laue_key(group, name):
    laue = group.laue_group_type()
    if laue == '-3m' and group.conventional_centring_type_symbol() == 'P':
        laue = '-31m' if name.split(' ')[2] == '1' else '-3m1'
    return laue


def type_code(group, name):
    return TYPE_TABLE[(laue_key(group, name), group.conventional_centring_type_symbol())]


def operations(group):
    """Rotations (n, 3, 3) and translations (n, 3) of all operations, centring included."""
    rot, tra = [], []
    for op in group.all_ops():
        rot.append(np.array(op.r().num(), dtype=float).reshape(3, 3) / op.r().den())
        tra.append(np.array(op.t().num(), dtype=float) / op.t().den())
    return np.array(rot), np.array(tra)


def patterson_group(group):
    """Point operations with the centre of symmetry and the lattice centring, no other translation."""
    return group.build_derived_patterson_group()


def test_points(n):
    """Grid points i/n and a shifted copy at generic positions."""
    g = np.arange(n) / n
    pts = np.array(list(itertools.product(g, g, g)))
    shift = np.array([0.37, 0.61, 0.23]) / n
    return np.concatenate([pts, (pts + shift) % 1.0])


def images(rot, tra, points):
    """Images of the points under the operations, reduced into [0, 1): (points, ops, 3)."""
    img = np.einsum('oij,pj->poi', rot, points) + tra[None, :, :]
    return (img - np.floor(img)).astype(np.float32)


def box_valid(imgs, upper, eps=1e-5):
    hi = np.array(upper, dtype=np.float32)
    for img in imgs:
        inside = ((img <= hi + eps) | (img >= 1 - eps)).all(axis=2).any(axis=1)
        if not inside.all():
            return False
    return True


CANDIDATES = sorted(itertools.product(UPPER_LIMITS, repeat=3),
                    key=lambda u: (u[0] * u[1] * u[2], -u[0], -u[1]))


def least_box(op_sets):
    """The least candidate box valid for every operator set: searched on a coarse grid,
    confirmed on a fine one."""
    coarse_points, fine_points = test_points(12), test_points(24)
    coarse = [images(rot, tra, coarse_points) for rot, tra in op_sets]
    order = max(len(rot) for rot, _ in op_sets)
    for upper in CANDIDATES:
        if upper[0] * upper[1] * upper[2] < 1 / order - 1e-9 or not box_valid(coarse, upper):
            continue
        if all(box_valid([images(rot, tra, fine_points)], upper) for rot, tra in op_sets):
            return upper
    raise RuntimeError('no box')


def group_key(group):
    return tuple(sorted(str(op) for op in group.all_ops()))


def denominator_field(limit):
    """A 5-column field v whose 1/v, as the reader forms it, is not below the limit."""
    v = 1.0 / limit
    if abs(v * 10 - round(v * 10)) < 1e-9:
        return '%5.1f' % v
    return '%5.2f' % (np.floor(v * 100) / 100)


def record(name, code, number, upper):
    fields = ''.join('  0.0' + denominator_field(u) for u in upper)
    return '%-12s %2d%5d%s %s' % (name, code, number, fields, ' 0' * 6)


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / 'files' / 'Ket.spg'

    # Settings by symbol, in table order; rhombohedral groups on hexagonal axes only.
    settings = {}
    names_by_number = {n: [] for n in range(1, 231)}
    for s in sgtbx.space_group_symbol_iterator():
        if s.extension() == 'R':
            continue
        group = sgtbx.space_group(s.hall())
        n = s.number()
        hm = s.hermann_mauguin()
        for name in ([MONOCLINIC_SHORT[n]] if n in MONOCLINIC_SHORT and not names_by_number[n] else []) + [hm]:
            key = name.lower()
            if not symbol_ok(key):
                raise RuntimeError('symbol outside the checked form: ' + key)
            if key not in settings:
                settings[key] = (n, [])
                names_by_number[n].append(key)
            if settings[key][0] != n:
                raise RuntimeError('one symbol, two numbers: ' + key)
            settings[key][1].append(group)

    # Symbols that read alike without blanks must belong to one group (the second pass of the
    # look-up compares them so).
    squeezed = {}
    for key, (n, _) in settings.items():
        other = squeezed.setdefault(key.replace(' ', ''), n)
        if other != n:
            raise RuntimeError('symbols of groups %d and %d differ only in blanks: %s' % (other, n, key))

    patterson_sets = {t: {} for t in range(1, 27)}
    group_lines = []
    for n in range(1, 231):
        for key in names_by_number[n]:
            groups = settings[key][1]
            codes = {type_code(g, key) for g in groups}
            if len(codes) != 1:
                raise RuntimeError('settings of %s differ in type' % key)
            code = codes.pop()
            for g in groups:
                p = patterson_group(g)
                patterson_sets[code][group_key(p)] = p
            group_lines.append(record(key, code, n, least_box([operations(g) for g in groups])))

    type_lines = []
    for t, (name, hall, n) in enumerate(TYPE_RECORDS, start=1):
        group = sgtbx.space_group(hall)
        if type_code(group, name.lower()) != t or group.type().number() != n:
            raise RuntimeError('type record %d does not describe its type' % t)
        type_lines.append(record(name.lower(), t, n, least_box([operations(p) for p in patterson_sets[t].values()])))

    out.write_text('\n'.join(type_lines + group_lines + ['$$$$']) + '\n')


if __name__ == '__main__':
    main()
