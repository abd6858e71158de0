#!/usr/bin/python3
"""Dihedral angles of the published sucrose model, computed with gemmi as an independent
reference for the torsion rotations found on it: for each rotatable bond whose measuring
dihedral has four different atoms, the four labels and the angle in degrees.

Run from this folder: python3 make_sucrose_torsion_angles.py
Reads published_models/sucrose_p21.txt; writes fragments/sucrose_torsion_angles.txt."""
import math

import gemmi

# The measuring dihedrals of the rotatable bonds of sucrose (the bond, a neighbour of its first
# atom, and the neighbour of its second atom on the other side of the rotation).
DIHEDRALS = [
    ("O1", "C1", "O2", "C8"),
    ("C1", "O2", "C8", "O3"),
    ("O1", "C5", "C6", "O4"),
    ("O8", "C7", "C8", "O2"),
    ("O3", "C11", "C12", "O11"),
]


def read_model(path):
    cell = None
    atoms = {}
    with open(path) as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words and words[0] == "cell":
            cell = gemmi.UnitCell(*[float(v) for v in words[1:7]])
        elif words and words[0] == "atoms":
            for line in lines[i + 1:i + 1 + int(words[1])]:
                w = line.split()
                atoms[w[0]] = gemmi.Fractional(float(w[2]), float(w[4]), float(w[6]))
            i += int(words[1])
        i += 1
    return cell, atoms


def main():
    cell, atoms = read_model("published_models/sucrose_p21.txt")
    with open("fragments/sucrose_torsion_angles.txt", "w") as out:
        out.write("# made by make_sucrose_torsion_angles.py: labels t1 t2 t3 t4, dihedral in degrees\n")
        for quad in DIHEDRALS:
            points = [cell.orthogonalize(atoms[label]) for label in quad]
            angle = math.degrees(gemmi.calculate_dihedral(*points))
            out.write("%s %s %s %s %.4f\n" % (*quad, angle))


if __name__ == "__main__":
    main()
