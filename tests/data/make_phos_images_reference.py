#!/usr/bin/python3
"""Writes tests/data/phos_images_reference.inc: a fragment of a published structure with its
symmetry images, for the tests of image expansion and of image displacement parameters.

Source: the shared data set phos_p31c, file sad.res (the SHELX model embedded in sad-final.cif of
the GitHub repository dkratzert/FinalCif, test-data/, commit f43029f3; Beer-ware licence). Space
group P 3 1 c, a = b = 12.5067, c = 24.5615 A, gamma = 120 degrees. The fragment is the first
disorder component of molecule 1: P1, N1, C1, C2, C3 (C1 and C2 on the threefold axis x = y = 0),
copied with their coordinates and U values.

Reference values come from cctbx and gemmi, which share no code with the program:
- beta of each atom: cctbx.adptbx.u_cif_as_u_star times 2 pi^2, order 11 22 33 12 13 23;
- the image beta under each operator of the group: the scatterer that cctbx's expand_to_p1 puts
  at R x + T (modulo the lattice), its u_star times 2 pi^2;
- bonded images: every image R x + T + t (t within -2..2) of a fragment atom that lies inside
  the bond window of its element pair from a fragment atom, and not within 0.6 A of the fragment
  atom it is an image of, with gemmi's distance. The windows (single bonds only, as the program
  tables them) are C-C 1.230-1.830, C-N 1.214-1.672, C-P 1.536-2.136, N-P 1.480-2.080 A.
Run from the source root:  /usr/bin/python3 tests/data/make_phos_images_reference.py [sad.res]
"""
import math
import sys

import gemmi
from cctbx import adptbx, crystal, xray

RES = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data/phos_p31c/sad.res"
CELL = (12.5067, 12.5067, 24.5615, 90.0, 90.0, 120.0)
FRAGMENT = ["P1", "N1", "C1", "C2", "C3"]
Z = {"P": 15, "N": 7, "C": 6}
WINDOWS = {(6, 6): (1.230, 1.830), (6, 7): (1.214, 1.672), (6, 15): (1.536, 2.136), (7, 15): (1.480, 2.080)}


def read_atoms(path):
    lines = open(path).read().replace("=\n", " ").splitlines()
    atoms = {}
    for line in lines:
        words = line.split()
        if words and words[0] in FRAGMENT and words[0] not in atoms:
            xyz = [float(w) for w in words[2:5]]
            u = [float(w) for w in words[6:12]]  # SHELX order U11 U22 U33 U23 U13 U12
            atoms[words[0]] = (xyz, (u[0], u[1], u[2], u[5], u[4], u[3]))
    return [(label,) + atoms[label] for label in FRAGMENT]


def fmt(values):
    return ", ".join("%.9g" % v for v in values)


def main():
    atoms = read_atoms(RES)
    symmetry = crystal.symmetry(unit_cell=CELL, space_group_symbol="P 3 1 c")
    cell = gemmi.UnitCell(*CELL)
    two_pi2 = 2.0 * math.pi ** 2
    out = ["// Written by tests/data/make_phos_images_reference.py from the phos_p31c model (sad.res);",
           "// see the script for the source and licence of the data and for how each value was made.",
           "struct PhosAtom { const char* label; int z; double xyz[3]; double beta[6]; };",
           "struct PhosOperator { int r[9]; double t[3]; double beta[5][6]; };",
           "struct PhosBondedImage { int src; int partner; double xyz[3]; double distance; };",
           "constexpr double kPhosCell[6] = {%s};" % fmt(CELL),
           "constexpr PhosAtom kPhosAtoms[] = {"]
    scatterers = []
    for label, xyz, ucif in atoms:
        ustar = adptbx.u_cif_as_u_star(symmetry.unit_cell(), ucif)
        out.append('    {"%s", %d, {%s}, {%s}},' % (label, Z[label[0]], fmt(xyz), fmt([two_pi2 * u for u in ustar])))
        scatterers.append(xray.scatterer(label=label, site=xyz, u=ustar))
    out.append("};")

    # Every site taken as general, so that the special positions' U values come through as given
    # instead of being averaged over their site symmetry.
    settings = crystal.special_position_settings(symmetry, min_distance_sym_equiv=0)
    structure = xray.structure(special_position_settings=settings, scatterers=scatterers_flex(scatterers))
    p1 = structure.expand_to_p1(sites_mod_positive=True)
    out.append("// Row-major rotation R and translation T of each operator, and the image beta of every atom.")
    out.append("constexpr PhosOperator kPhosOperators[] = {")
    nops = symmetry.space_group().order_z()
    for k, op in enumerate(symmetry.space_group().all_ops()):
        r = [int(v) for v in op.r().as_double()]
        t = op.t().as_double()
        betas = []
        for i, (label, xyz, _) in enumerate(atoms):
            # expand_to_p1 lists the images atom by atom, each in the order of the operators.
            image = p1.scatterers()[i * nops + k]
            site = op * xyz
            assert image.label == label
            assert all(abs(((a - b) + 0.5) % 1.0 - 0.5) < 1e-6 for a, b in zip(image.site, site)), (label, str(op))
            betas.append("{%s}" % fmt([two_pi2 * u for u in image.u_star]))
        out.append("    {{%s}, {%s}, {%s}},  // %s" % (", ".join(map(str, r)), fmt(t), ", ".join(betas), op))
    out.append("};")

    out.append("// Images bonded to a fragment atom: source and partner (positions in kPhosAtoms, from 1).")
    out.append("constexpr PhosBondedImage kPhosBondedImages[] = {")
    for i, (label, xyz, _) in enumerate(atoms):
        for op in symmetry.space_group().all_ops():
            base = op * xyz
            for t in ((a, b, c) for a in range(-2, 3) for b in range(-2, 3) for c in range(-2, 3)):
                p = [base[0] + t[0], base[1] + t[1], base[2] + t[2]]
                cart = cell.orthogonalize(gemmi.Fractional(*p))
                own = cell.orthogonalize(gemmi.Fractional(*xyz))
                if cart.dist(own) < 0.6:
                    continue
                for j, (plabel, pxyz, _) in enumerate(atoms):
                    d = cart.dist(cell.orthogonalize(gemmi.Fractional(*pxyz)))
                    lo, hi = WINDOWS.get(tuple(sorted((Z[label[0]], Z[plabel[0]]))), (0.0, -1.0))
                    if lo <= d <= hi:
                        out.append("    {%d, %d, {%s}, %.9g},  // %s by %s to %s" %
                                   (i + 1, j + 1, fmt(p), d, label, op, plabel))
    out.append("};")
    with open("tests/data/phos_images_reference.inc", "w") as f:
        f.write("\n".join(out) + "\n")


def scatterers_flex(scatterers):
    from cctbx.array_family import flex
    result = flex.xray_scatterer()
    for s in scatterers:
        result.append(s)
    return result


main()
