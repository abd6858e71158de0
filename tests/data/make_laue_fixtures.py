#!/usr/bin/python3
"""Writes the synthetic tetragonal data sets of the Laue-class tests (tests/data/laue_4mmm.hkl and
laue_4m.hkl) in the layout of the normalisation fixtures: cell, symbol and content lines, then
"h k l F sigF" lines.

Amplitudes are drawn from the acentric Wilson distribution with a fixed seed for the unique
reflections of the Laue class, then copied, with 1 per cent noise, to every equivalent of the box
|h|, |k| <= 6, |l| <= 8 (Friedel mates included). In laue_4m.hkl the reflections related by the
mirrors of 4/m m m but not by 4/m get amplitudes of their own.
"""

import math
import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent


def ops_4m():
    rots = []
    for sign in (1, -1):
        for r in [lambda h, k, l: (h, k, l), lambda h, k, l: (-k, h, l), lambda h, k, l: (-h, -k, l),
                  lambda h, k, l: (k, -h, l)]:
            rots.append((lambda r, s: (lambda h, k, l: tuple(s * v for v in r(h, k, l))))(r, sign))
    return rots


def ops_4mmm():
    base = ops_4m()
    mirror = lambda h, k, l: (k, h, l)  # noqa: E731
    return base + [(lambda r: (lambda h, k, l: r(*mirror(h, k, l))))(r) for r in base]


def canonical(hkl, ops):
    return max(op(*hkl) for op in ops)


def write(name, ops, seed):
    rng = random.Random(seed)
    amplitude = {}
    lines = ["cell 10.0000 10.0000 14.0000 90.0000 90.0000 90.0000", "symbol p 1", "content c 32 n 8 o 8"]
    for h in range(-6, 7):
        for k in range(-6, 7):
            for l in range(-8, 9):
                if (h, k, l) == (0, 0, 0):
                    continue
                key = canonical((h, k, l), ops)
                if key not in amplitude:
                    amplitude[key] = math.sqrt(-math.log(rng.random())) * 100.0
                f = amplitude[key] * (1.0 + 0.01 * rng.gauss(0.0, 1.0))
                lines.append(f"{h} {k} {l} {f:.2f} {max(0.5, 0.01 * f):.2f}")
    (HERE / name).write_text("\n".join(lines) + "\n")


write("laue_4mmm.hkl", ops_4mmm(), 7)
write("laue_4m.hkl", ops_4m(), 11)
