#!/usr/bin/python3
"""Reference values for the molfile, mol2, XYZ, z-matrix and MOPAC tests.

Run from this directory with /usr/bin/python3 (numpy). Writes into structure_files/:

  small_format_distances.txt   every interatomic distance of mol24.mol, culgi_00.mol and
                               test3d.xyz, from the raw Cartesian columns of the files, and the
                               bonds of the two molfiles as their bond blocks give them;
  <name>_zmatrix_reference.txt for every line of <name>.zmt (the z-matrix the program writes of
                               mol24 and culgi_00 in the triclinic test cell), the distance, angle
                               and torsion that its reference atoms give on the raw coordinates,
                               measured here with numpy (IUPAC torsion sign), and whether the
                               torsion is defined (no angle of it within 2 degrees of 0 or 180);
  culgi_00_internal.mop        the internal coordinates of culgi_00 as a MOPAC input file with six
                               decimals, for the internal-coordinate reader.
"""
import numpy as np

DIR = "structure_files/"


def molfile(name):
    lines = open(DIR + name).read().splitlines()
    natoms, nbonds = int(lines[3][0:3]), int(lines[3][3:6])
    xyz = np.array([[float(l[0:10]), float(l[10:20]), float(l[20:30])] for l in lines[4:4 + natoms]])
    symbols = [l[31:34].strip() for l in lines[4:4 + natoms]]
    bonds = [(int(l[0:3]), int(l[3:6])) for l in lines[4 + natoms:4 + natoms + nbonds]]
    return xyz, symbols, bonds


def xyzfile(name):
    lines = open(DIR + name).read().splitlines()
    n = int(lines[0].split()[0])
    return np.array([[float(v) for v in l.split()[1:4]] for l in lines[2:2 + n]])


def dihedral(p0, p1, p2, p3):
    """IUPAC torsion p0-p1-p2-p3 in degrees (positive clockwise looking along p1->p2)."""
    b0, b1, b2 = p0 - p1, p2 - p1, p3 - p2
    b1n = b1 / np.linalg.norm(b1)
    v = b0 - np.dot(b0, b1n) * b1n
    w = b2 - np.dot(b2, b1n) * b1n
    x = np.dot(v, w)
    y = np.dot(np.cross(b1n, v), w)
    return float(np.degrees(np.arctan2(y, x)))


def angle(p0, p1, p2):
    u, v = p0 - p1, p2 - p1
    return float(np.degrees(np.arccos(np.dot(u, v) / np.linalg.norm(u) / np.linalg.norm(v))))


with open(DIR + "small_format_distances.txt", "w") as out:
    out.write("# i j distance (Angstrom) from the raw coordinates; 'bond i j' from the bond blocks\n")
    for name in ("mol24.mol", "culgi_00.mol", "test3d.xyz"):
        if name.endswith(".mol"):
            xyz, _, bonds = molfile(name)
        else:
            xyz, bonds = xyzfile(name), []
        out.write(f"file {name} {len(xyz)}\n")
        for i in range(len(xyz)):
            for j in range(i + 1, len(xyz)):
                out.write(f"{i + 1} {j + 1} {np.linalg.norm(xyz[i] - xyz[j]):.5f}\n")
        for a, b in bonds:
            out.write(f"bond {min(a, b)} {max(a, b)}\n")

for name in ("mol24", "culgi_00"):
    xyz, symbols, _ = molfile(name + ".mol")
    rows = []
    for k, line in enumerate(open(DIR + name + ".zmt").read().splitlines()[2:], start=1):
        words = line.split()
        refs = [int(w) for w in words[1::2]]
        p = xyz[k - 1]
        d = a = t = 0.0
        defined = 1
        if k >= 2:
            d = float(np.linalg.norm(p - xyz[refs[0] - 1]))
        if k >= 3:
            a = angle(p, xyz[refs[0] - 1], xyz[refs[1] - 1])
        if k >= 4:
            t = dihedral(p, xyz[refs[0] - 1], xyz[refs[1] - 1], xyz[refs[2] - 1])
            # A torsion about a (nearly) straight pair of bonds has no defined plane.
            second = angle(xyz[refs[0] - 1], xyz[refs[1] - 1], xyz[refs[2] - 1])
            defined = int(min(a, 180 - a, second, 180 - second) > 2.0)
        rows.append((k, symbols[k - 1], (refs + [0, 0, 0])[:3], d, a, t, defined))

    with open(DIR + name + "_zmatrix_reference.txt", "w") as out:
        out.write(f"# atom r1 distance r2 angle r3 torsion defined, measured on the raw coordinates of {name}.mol;\n"
                  "# defined = 0 where an angle of the torsion lies within 2 degrees of 0 or 180\n")
        for k, _, r, d, a, t, defined in rows:
            out.write(f"{k} {r[0]} {d:.5f} {r[1]} {a:.4f} {r[2]} {t:.4f} {defined}\n")

    # mol24 begins with a straight chain, which internal coordinates cannot carry: only the
    # well-conditioned molecule becomes a MOPAC input.
    if name == "culgi_00":
        with open(DIR + name + "_internal.mop", "w") as out:
            out.write(f"PM6\n{name} in internal coordinates\n\n")
            for k, s, r, d, a, t, _ in rows:
                if k < 4:
                    r = [r[0] if k >= 2 else 0, r[1] if k >= 3 else 0, 0]
                out.write(f"{s:2s} {d:12.6f} 1 {a:12.6f} 1 {t:12.6f} 1 {r[0]:4d} {r[1]:4d} {r[2]:4d}\n")
