#!/usr/bin/python3
"""Writes cell_metric_reference.txt: cell quantities and operator orbits computed with gemmi, the
independent reference for the cell-metric tests. Run from this folder: python3 make_cell_metric_reference.py"""
import math

import gemmi

# Cells of the bundled example data sets, and the groups they come with.
CASES = [
    ("sucrose", (7.7160, 8.6638, 10.8118, 90.0, 102.982, 90.0), "P 1 21 1", 2),
    ("cuoac", (13.119483, 8.526043, 13.803187, 90.0, 116.9028, 90.0), "C 1 2/c 1", 2),
    ("cssncl3", (5.5592, 5.5592, 5.5592, 90.0, 90.0, 90.0), "P m -3 m", 6),
    ("phos", (12.5067, 12.5067, 24.5615, 90.0, 90.0, 120.0), "P 3 1 c", 5),
    ("rnase", (64.900, 78.320, 38.790, 90.0, 90.0, 90.0), "P 21 21 21", 3),
    ("triclinic", (2.4473, 3.4688, 3.5144, 105.22, 110.60, 91.39), "P -1", 1),
]
LATTICE = {"P": 1, "A": 2, "B": 3, "C": 4, "I": 5, "F": 6, "R": 7}
POINT = (0.1234, 0.3456, 0.2789)


def norm(v):
    return math.sqrt(sum(x * x for x in v))


def dot(u, v):
    return sum(a * b for a, b in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def scaled(v, s):
    return tuple(x * s for x in v)


def frame_coordinates(vectors, e1, e2, e3):
    return [(dot(v, e1), dot(v, e2), dot(v, e3)) for v in vectors]


def numbers(values):
    return " ".join(f"{v:.9g}" for v in values)


def main():
    out = []
    for name, p, hm, family in CASES:
        cell = gemmi.UnitCell(*p)
        orth = cell.orth.mat.tolist()
        frac = cell.frac.mat.tolist()
        direct = [tuple(orth[i][j] for i in range(3)) for j in range(3)]  # cell vectors a, b, c
        recip = [tuple(frac[j][i] for i in range(3)) for j in range(3)]   # a*, b*, c* (rows of frac)
        G = [[dot(direct[i], direct[j]) for j in range(3)] for i in range(3)]
        Gs = [[dot(recip[i], recip[j]) for j in range(3)] for i in range(3)]
        rc = cell.reciprocal()
        # c along Z, b in the YZ plane.
        e3 = scaled(direct[2], 1 / norm(direct[2]))
        bp = tuple(b - dot(direct[1], e3) * z for b, z in zip(direct[1], e3))
        e2 = scaled(bp, 1 / norm(bp))
        e1 = cross(e2, e3)
        ocz = frame_coordinates(direct, e1, e2, e3)
        # a* along X, b* in the XY plane.
        f1 = scaled(recip[0], 1 / norm(recip[0]))
        bp = tuple(b - dot(recip[1], f1) * x for b, x in zip(recip[1], f1))
        f2 = scaled(bp, 1 / norm(bp))
        f3 = cross(f1, f2)
        rb = frame_coordinates(recip, f1, f2, f3)
        out.append(f"cell {name} {numbers(p)}")
        out.append(f"volume {cell.volume:.9g}")
        out.append(f"reciprocal {numbers([rc.a, rc.b, rc.c])} {numbers([math.cos(math.radians(x)) for x in (rc.alpha, rc.beta, rc.gamma)])}")
        out.append("G " + numbers([G[i][j] for j in range(3) for i in range(3)]))
        out.append("Gstar " + numbers([Gs[i][j] for j in range(3) for i in range(3)]))
        out.append("frac " + numbers([frac[i][j] for j in range(3) for i in range(3)]))
        out.append("orth " + numbers([orth[i][j] for j in range(3) for i in range(3)]))
        out.append("orthcz " + numbers([c for col in ocz for c in col]))
        out.append("recipbasis " + numbers([c for col in rb for c in col]))
        # Basic operators as the set-up keeps them: no centring, and for a group with the inversion
        # at the origin only the proper rotations.
        sg = gemmi.SpaceGroup(hm)
        ops = sg.operations()
        basic = [op for op in ops.sym_ops if not ops.is_centrosymmetric() or op.det_rot() > 0]
        out.append(f"group {hm.replace(' ', '_')} {LATTICE[hm[0]]} {int(ops.is_centrosymmetric())} {family} {len(basic)}")
        for op in basic:
            rot = [op.rot[i][j] // gemmi.Op.DEN for j in range(3) for i in range(3)]
            tr = [t / gemmi.Op.DEN for t in op.tran]
            out.append("op " + " ".join(str(r) for r in rot) + " " + numbers(tr))
        orbit = sorted({tuple(round(x % 1.0, 6) % 1.0 for x in op.apply_to_xyz(POINT)) for op in ops})
        out.append(f"orbit {len(orbit)} {numbers(POINT)}")
        for image in orbit:
            out.append("image " + numbers(image))
    with open("cell_metric_reference.txt", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
