#!/usr/bin/python3
"""Writes tests/core/model/esd_adp_reference.inc: reference values for the cell-uncertainty and
displacement-parameter tests, computed in double precision by gemmi and cctbx, which share no
code with the program.

Uncertainties are propagated without correlations from numerical derivatives (central
differences) of gemmi's cell volume and of the distance between gemmi-orthogonalised positions.
Cells and uncertainties: the CIF of the shared data set sucrose_p21 (DK_Zucker2_0m.cif) and of
cuoac_c2c (cuoac.cif_od). Displacement parameters: atom O1 of sucrose.res (sucrose_p21), turned
from the SHELX order 11 22 33 23 13 12 into 11 22 33 12 13 23, through cctbx.adptbx.
Run from the source root:  /usr/bin/python3 tests/data/make_esd_adp_reference.py
"""
import math

import gemmi
from cctbx import adptbx, uctbx

CELLS = {
    "sucrose": ((7.716, 8.664, 10.812, 90.0, 102.982, 90.0), (0.003, 0.002, 0.004, 0.0, 0.009, 0.0)),
    "cuoac": ((13.1195, 8.5260, 13.8032, 90.0, 116.903, 90.0), (0.0007, 0.0003, 0.0007, 0.0, 0.006, 0.0)),
    "triclinic": ((5.0, 7.0, 9.0, 80.0, 95.0, 110.0), (0.002, 0.003, 0.004, 0.02, 0.03, 0.05)),
}
O1 = (0.369057, 0.539308, 0.378322)
C1 = (0.486188, 0.579837, 0.300127)
POS_ESD1 = (0.00006, 0.00005, 0.00004)
POS_ESD2 = (0.00007, 0.00006, 0.00005)
U_O1 = (0.00891, 0.00643, 0.00757, -0.00028, 0.00378, -0.00003)


def volume(p):
    return gemmi.UnitCell(*p).volume


def distance(p, x1, x2):
    cell = gemmi.UnitCell(*p)
    return cell.orthogonalize(gemmi.Fractional(*x1)).dist(cell.orthogonalize(gemmi.Fractional(*x2)))


def propagate(f, values, esds):
    total = 0.0
    for k, e in enumerate(esds):
        h = 1e-6 * max(1.0, abs(values[k]))
        up = list(values)
        down = list(values)
        up[k] += h
        down[k] -= h
        total += ((f(up) - f(down)) / (2 * h) * e) ** 2
    return math.sqrt(total)


def main():
    out = ["// Written by tests/data/make_esd_adp_reference.py: gemmi and cctbx values in double precision."]
    for name, (cell, esd) in CELLS.items():
        v = volume(cell)
        sv = propagate(volume, list(cell), esd)
        out.append(f"constexpr double k{name.capitalize()}Volume = {v:.10g};")
        out.append(f"constexpr double k{name.capitalize()}VolumeEsd = {sv:.10g};")
    cell, esd = CELLS["sucrose"]
    values = list(cell) + list(O1) + list(C1)
    esds = list(esd) + list(POS_ESD1) + list(POS_ESD2)
    f = lambda p: distance(p[:6], p[6:9], p[9:12])
    out.append(f"constexpr double kO1C1Distance = {f(values):.10g};")
    out.append(f"constexpr double kO1C1DistanceEsd = {propagate(f, values, esds):.10g};")
    uc = uctbx.unit_cell(cell)
    u_cif = (U_O1[0], U_O1[1], U_O1[2], U_O1[3], U_O1[4], U_O1[5])  # cctbx order 11 22 33 12 13 23
    u_star = adptbx.u_cif_as_u_star(uc, u_cif)
    beta = adptbx.u_star_as_beta(u_star)
    b_eq = adptbx.u_as_b(adptbx.u_star_as_u_iso(uc, u_star))
    out.append("constexpr double kO1Beta[6] = {" + ", ".join(f"{x:.10g}" for x in beta) + "};")
    out.append(f"constexpr double kO1Beq = {b_eq:.10g};")
    out.append(f"constexpr double kBOfU005 = {adptbx.u_as_b(0.05):.10g};")
    with open("tests/core/model/esd_adp_reference.inc", "w") as handle:
        handle.write("\n".join(out) + "\n")


main()
