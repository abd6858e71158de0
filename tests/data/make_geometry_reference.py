#!/usr/bin/python3
"""Writes tests/core/model/unit_cell_reference.inc and geometry_reference.inc: reference values for the cell and geometry
tests, computed in double precision by gemmi (and numpy for the least-squares plane), which share
no code with the program.

Cells: sucrose_p21, cuoac_c2c, cssncl3_pm3m, phos_p31c, alga_p21c (the CELL lines of their .res or
.ins files) and beta_blip_mr (the cell of its MTZ file), from the shared data sets.
Geometry: the sucrose atoms of tests/data/sucrose_fragment.res.

The c-along-z matrices are the a-along-x ones of gemmi turned into the frame with z along c and
y along b*. Run from the source root:  /usr/bin/python3 tests/data/make_geometry_reference.py
"""
import gemmi
import numpy as np

CELLS = [
    ("sucrose_p21", (7.7160, 8.6638, 10.8118, 90.0, 102.982, 90.0)),
    ("cuoac_c2c", (13.119483, 8.526043, 13.803187, 90.0, 116.9028, 90.0)),
    ("cssncl3_pm3m", (5.5592, 5.5592, 5.5592, 90.0, 90.0, 90.0)),
    ("phos_p31c", (12.5067, 12.5067, 24.5615, 90.0, 90.0, 120.0)),
    ("alga_p21c", (10.5086, 20.9035, 20.5072, 90.0, 94.13, 90.0)),
    ("beta_blip_mr", (75.11, 75.11, 133.31, 90.0, 90.0, 120.0)),
]


def f(x):
    return "%.9g" % x


def by_columns(m):
    return [m[i][j] for j in range(3) for i in range(3)]


def cz_from_ax(orth):
    a, b, c = orth[:, 0], orth[:, 1], orth[:, 2]
    z = c / np.linalg.norm(c)
    bstar = np.cross(c, a)
    y = bstar / np.linalg.norm(bstar)
    x = np.cross(y, z)
    r = np.array([x, y, z])
    return r @ orth


def cells(out):
    out.write("// name, cell, volume, G (by columns), G*, reciprocal cell (lengths, cosines),\n")
    out.write("// orthogonalisation and fractionalisation a along x, the same c along z.\n")
    out.write("const CellReference kCellReferences[] = {\n")
    for name, p in CELLS:
        cell = gemmi.UnitCell(*p)
        g = cell.metric_tensor()
        gs = cell.reciprocal_metric_tensor()
        gm = [[g.u11, g.u12, g.u13], [g.u12, g.u22, g.u23], [g.u13, g.u23, g.u33]]
        gsm = [[gs.u11, gs.u12, gs.u13], [gs.u12, gs.u22, gs.u23], [gs.u13, gs.u23, gs.u33]]
        rc = cell.reciprocal()
        recip = [rc.a, rc.b, rc.c] + [np.cos(np.radians(x)) for x in (rc.alpha, rc.beta, rc.gamma)]
        oax = np.array(cell.orth.mat.tolist())
        fax = np.array(cell.frac.mat.tolist())
        ocz = cz_from_ax(oax)
        fcz = np.linalg.inv(ocz)
        parts = [p, [cell.volume], by_columns(gm), by_columns(gsm), recip, by_columns(oax), by_columns(fax),
                 by_columns(ocz), by_columns(fcz)]
        out.write('    {"%s",\n' % name)
        for part in parts:
            out.write("     {%s},\n" % ", ".join(f(x) for x in part))
        out.write("    },\n")
    out.write("};\n")


def atoms():
    result = {}
    for line in open("tests/data/sucrose_fragment.res"):
        w = line.split()
        if len(w) >= 5 and w[1] in "123" and not line.startswith(("REM", "CELL", "SYMM")):
            result[w[0]] = gemmi.Fractional(float(w[2]), float(w[3]), float(w[4]))
    return result


def geometry(out):
    cell = gemmi.UnitCell(*CELLS[0][1])
    at = atoms()
    pos = {k: cell.orthogonalize(v) for k, v in at.items()}
    out.write("// Sucrose fragment: distances, angles (degrees) and torsions of the ring O1 C1 C2 C3 C4 C5.\n")
    out.write("const DistanceReference kSucroseDistances[] = {\n")
    for a, b in [("O1", "C1"), ("C1", "C2"), ("C2", "C3"), ("C3", "C4"), ("C4", "C5"), ("C5", "O1"),
                 ("C1", "H1"), ("C5", "C6"), ("C1", "O2")]:
        out.write('    {"%s", "%s", %s},\n' % (a, b, f(pos[a].dist(pos[b]))))
    out.write("};\n")
    out.write("const AngleReference kSucroseAngles[] = {\n")
    for a, b, c in [("C5", "O1", "C1"), ("O1", "C1", "C2"), ("C1", "C2", "C3"), ("O2", "C1", "H1")]:
        out.write('    {"%s", "%s", "%s", %s},\n' % (a, b, c, f(np.degrees(gemmi.calculate_angle(pos[a], pos[b], pos[c])))))
    out.write("};\n")
    out.write("const TorsionReference kSucroseTorsions[] = {\n")
    ring = ["O1", "C1", "C2", "C3", "C4", "C5"]
    for k in range(6):
        q = [ring[(k + i) % 6] for i in range(4)]
        t = np.degrees(gemmi.calculate_dihedral(*(pos[x] for x in q)))
        out.write('    {"%s", "%s", "%s", "%s", %s},\n' % (*q, f(t)))
    out.write("};\n")
    # Least-squares plane of the six ring atoms (Cartesian, a along x): smallest principal axis.
    xyz = np.array([[pos[x].x, pos[x].y, pos[x].z] for x in ring])
    centroid = xyz.mean(axis=0)
    _, _, vt = np.linalg.svd(xyz - centroid)
    n = vt[2]
    out.write("// Ring plane, a along x: normal and D (n.x + D = 0), sign free.\n")
    out.write("const float kSucroseRingPlane[4] = {%s};\n" % ", ".join(f(x) for x in list(n) + [-n.dot(centroid)]))
    # Nearest images: O4 to O6 under P21 (the hydrogen bond O4-H4A...O6 of -x+1, y+1/2, -z+1), and
    # O4 to C1 under lattice translations only.
    orth = np.array(cell.orth.mat.tolist())
    ops = gemmi.find_spacegroup_by_name("P 1 21 1").operations()
    o4, o6, c1 = (np.array([at[x].x, at[x].y, at[x].z]) for x in ("O4", "O6", "C1"))
    best = nearest(orth, o4, [np.array(op.apply_to_xyz(list(o6))) for op in ops])
    out.write("// O4 to the nearest symmetry image of O6 in P21: distance, fractional position.\n")
    out.write("const float kO4O6Image[4] = {%s};\n" % ", ".join(f(x) for x in [best[0], *best[1]]))
    out.write("// O4 to the nearest lattice translate of C1.\n")
    out.write("const float kO4C1Lattice = %s;\n" % f(nearest(orth, o4, [c1])[0]))


def nearest(orth, p1, images):
    """Shortest distance from p1 to the images and their lattice translates, by brute force."""
    best = (1e30, None)
    for y in images:
        for t in np.ndindex(5, 5, 5):
            q = y + np.array(t) - 2 - np.floor(y - p1 + 0.5)
            d = np.linalg.norm(orth @ (q - p1))
            if d < best[0]:
                best = (d, q)
    return best


def main():
    for name, write in (("unit_cell_reference.inc", cells), ("geometry_reference.inc", geometry)):
        with open("tests/core/model/" + name, "w") as out:
            out.write("// Generated by tests/data/make_geometry_reference.py; do not edit.\n")
            write(out)


if __name__ == "__main__":
    main()
