#!/usr/bin/python3
"""Unique reflections to a resolution limit, by cctbx, for the generator's test.

Run with /usr/bin/python3 from this folder; it rewrites unique_reflection_reference.txt. For each
group: "group <symbol as the test sets it up>|<crystal-system code>|a b c alpha beta gamma|s2max|count",
then one line "h k l code" per reflection, code the phase restriction: 1 acentric, 13 phase 0
or 180, otherwise (code - 1) x 15 degrees or that + 180. cctbx lists the non-absent reflections of its asymmetric unit;
each is written as the greatest index among its equivalents and their Friedel mates, the form
every generated record carries.
"""
import os

from cctbx import crystal, miller

HERE = os.path.dirname(os.path.abspath(__file__))

# symbol as set up by the test, cctbx symbol, crystal-system code, cell, d_min
GROUPS = [
    ("p 1", "P 1", 1, (7.0, 8.0, 9.0, 80.0, 95.0, 105.0), 2.5),
    ("p -1", "P -1", 1, (7.0, 8.0, 9.0, 80.0, 95.0, 105.0), 2.5),
    ("p 1 21 1", "P 1 21 1", 2, (7.7, 8.7, 10.8, 90.0, 103.0, 90.0), 2.0),
    ("c 1 2/c 1", "C 1 2/c 1", 2, (15.0, 9.0, 11.0, 90.0, 110.0, 90.0), 2.2),
    ("p 1 1 21", "P 1 1 21", 2, (7.7, 8.7, 10.8, 90.0, 90.0, 97.0), 2.0),
    ("p 21 21 21", "P 21 21 21", 3, (9.0, 10.0, 11.0, 90.0, 90.0, 90.0), 1.9),
    ("i 41", "I 41", 4, (12.0, 12.0, 9.0, 90.0, 90.0, 90.0), 1.9),
    ("p 61", "P 61", 5, (10.0, 10.0, 14.0, 90.0, 90.0, 120.0), 2.0),
    ("r -3", "R -3 :H", 5, (12.0, 12.0, 15.0, 90.0, 90.0, 120.0), 2.0),
    ("p 31 2 1", "P 31 2 1", 5, (9.0, 9.0, 12.0, 90.0, 90.0, 120.0), 2.0),
    ("f m -3 m", "F m -3 m", 6, (11.0, 11.0, 11.0, 90.0, 90.0, 90.0), 1.2),
    ("p 21 3", "P 21 3", 6, (10.0, 10.0, 10.0, 90.0, 90.0, 90.0), 1.6),
]


def restriction(group, h):
    pr = group.phase_restriction(h)
    if not pr.is_centric():
        return 1
    r = int(round(pr.ht_angle(deg=True) / 15.0)) % 12
    return r + 1 if r >= 1 else 13


def representative(group, h):
    best = None
    for op in group.all_ops():
        r = op.r().as_rational().as_float()
        e = tuple(int(round(sum(h[i] * r[3 * i + j] for i in range(3)))) for j in range(3))
        for c in (e, tuple(-v for v in e)):
            if best is None or c > best:
                best = c
    return best


with open(os.path.join(HERE, "unique_reflection_reference.txt"), "w") as out:
    for ours, theirs, system, cell, d_min in GROUPS:
        symmetry = crystal.symmetry(unit_cell=cell, space_group_symbol=theirs)
        ms = miller.build_set(symmetry, anomalous_flag=False, d_min=d_min)
        group = symmetry.space_group()
        reps = sorted(representative(group, h) for h in ms.indices())
        s2max = 1.0 / (4.0 * d_min * d_min)
        out.write(f"group {ours}|{system}|{' '.join(str(v) for v in cell)}|{s2max:.8f}|{len(reps)}\n")
        for h in reps:
            out.write(f"{h[0]} {h[1]} {h[2]} {restriction(group, h)}\n")
