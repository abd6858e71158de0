#!/usr/bin/python3
"""Writes tests/data/ket_egr_reference.txt: every space-group setting of the gemmi table of the
International Tables (530 settings) with its
crystal-system kind, its Laue class and a checksum of its systematic absences, as an enumeration
independent of the cctbx tables that files/Ket.egr is made from.

    tests/data/make_ket_egr_reference.py [output]

One line per setting (settings that differ only in origin share a line):
    <symbol>;<kind>;<Laue code>;<absent count>;<checksum>
kind: 1/2/3 monoclinic unique axis a/b/c, 4 orthorhombic, 5 tetragonal, 6 trigonal and hexagonal
on hexagonal axes, 7 cubic, 8 rhombohedral axes, 9 triclinic. The absences are those of the box
|h|, |k|, |l| <= 8; the checksum is the sum over the absent (h, k, l) of
mix((h + 9) 361 + (k + 9) 19 + (l + 9) + 1), mix being the splitmix64
finaliser (top 24 bits). The Laue code (see laue_code) tells the Laue classes
apart on the axes of the setting.
"""

import itertools
import pathlib
import sys

import gemmi

BOX = 8


def kind(sg, ops):
    n = sg.number
    if n <= 2:
        return 9
    if n <= 15:
        for op in ops:
            rot = [[v // 24 for v in row] for row in op.rot]
            if rot != [[1, 0, 0], [0, 1, 0], [0, 0, 1]]:
                diag = [abs(rot[i][i]) for i in range(3)]
                # the unique axis is the one the two-fold (or mirror) keeps
                for i in range(3):
                    if rot[i][i] * (1 if sum(rot[j][j] for j in range(3)) == -1 else -1) == 1:
                        return i + 1
        raise SystemExit(sg.xhm())
    if n <= 74:
        return 4
    if n <= 142:
        return 5
    if n <= 194:
        return 8 if sg.ext == "R" else 6
    return 7


def laue_code(ops):
    """A number that tells Laue classes apart: the sum over the rotations R and -R of the group of
    mix of their nine entries read as digits 0-2 of a base-3 number."""
    rotations = set()
    for op in ops.sym_ops:
        r = tuple(v // 24 for row in op.rot for v in row)
        rotations.add(r)
        rotations.add(tuple(-v for v in r))
    total = 0
    for r in rotations:
        code = 0
        for v in r:
            code = code * 3 + (v + 1)
        total += mix(code + 1)
    return total


def mix(code):
    """The splitmix64 finaliser, top 24 bits: a hash, so that different sets give different sums."""
    mask = (1 << 64) - 1
    z = (code + 0x9E3779B97F4A7C15) & mask
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & mask
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & mask
    z ^= z >> 31
    return z >> 40


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ket_egr_reference.txt"
    indices = [h for h in itertools.product(range(-BOX, BOX + 1), repeat=3) if h != (0, 0, 0)]
    seen = set()
    lines = []
    for sg in gemmi.spacegroup_table_itb():
        symbol = sg.hm
        ops = sg.operations()
        k = kind(sg, list(ops.sym_ops))
        key = (symbol, k)
        if key in seen:
            continue
        seen.add(key)
        absent = [h for h in indices if ops.is_systematically_absent(list(h))]
        checksum = sum(mix((h + 9) * 361 + (kk + 9) * 19 + (l + 9) + 1) for h, kk, l in absent)
        laue = laue_code(ops)
        lines.append(f"{symbol};{k};{laue};{len(absent)};{checksum}")
    pathlib.Path(out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
