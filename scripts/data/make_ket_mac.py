#!/usr/bin/python3
"""Writes files/Ket.mac, the X-ray mass attenuation table, from the NIST tables of
J. H. Hubbell and S. M. Seltzer (NIST Standard Reference Database 126, public domain), as shipped
in cctbx.eltbx.attenuation_coefficient.

One record per element, Z = 1 to 92:
  a line whose first 5 characters are the lower-case element label (the rest of the line is a
  comment the reader ignores);
  a line with Z and a line with the number of points (integers the reader does not use);
  36 photon energies in MeV, increasing;
  36 mass attenuation coefficients mu/rho in cm2/g;
  36 mass energy-absorption coefficients mu_en/rho in cm2/g (not used by the reader).
Each list starts on a new line; numbers are plain decimals (no exponent), 6 to a line.

The 36 energies are the NIST points from 2 keV upwards, the highest ones dropped until 36 remain;
elements with fewer points get points added at the middle of their widest gaps (log-log
interpolation). At an absorption edge NIST lists the edge energy twice; the point below the edge
is moved down by one part in 10^5 so that the energies increase strictly.

Run with /usr/bin/python3 (which has cctbx) from the repository root:
  /usr/bin/python3 scripts/data/make_ket_mac.py
"""
import math
import os

from cctbx.eltbx import attenuation_coefficient, tiny_pse

POINTS = 36
E_MIN = 0.002  # MeV
EDGE_SHIFT = 1.0e-5


def decimal(v, sig):
    """v with sig significant digits, written without an exponent."""
    if v == 0:
        return "0"
    digits = max(sig - 1 - int(math.floor(math.log10(abs(v)))), 0)
    text = f"{v:.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def element_points(symbol):
    table = attenuation_coefficient.get_table(symbol)
    pts = [(e, m, men) for e, m, men in zip(table.energy(), table.mu_rho(), table.mu_en_rho()) if e >= E_MIN]
    # Drop from the top; an edge pair goes together.
    while len(pts) > POINTS:
        last = pts.pop()
        if pts and pts[-1][0] == last[0]:
            pts.pop()
    # Separate edge pairs.
    pts = [list(p) for p in pts]
    for i in range(len(pts) - 1):
        if pts[i][0] == pts[i + 1][0]:
            pts[i][0] *= 1.0 - EDGE_SHIFT
    # Fill the widest gaps in ln E (never an edge pair's gap).
    while len(pts) < POINTS:
        gaps = [(math.log(pts[i + 1][0] / pts[i][0]), i) for i in range(len(pts) - 1)]
        _, i = max(gaps)
        a, b = pts[i], pts[i + 1]
        t = 0.5
        e = math.exp(math.log(a[0]) * (1 - t) + math.log(b[0]) * t)
        m = math.exp(math.log(a[1]) * (1 - t) + math.log(b[1]) * t)
        men = math.exp(math.log(a[2]) * (1 - t) + math.log(b[2]) * t)
        pts.insert(i + 1, [e, m, men])
    assert len(pts) == POINTS
    assert all(pts[i][0] < pts[i + 1][0] for i in range(POINTS - 1))
    return pts


def lines_of(values, sig, per_line=6):
    words = [decimal(v, sig) for v in values]
    return [" ".join(words[i:i + per_line]) for i in range(0, len(words), per_line)]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = []
    for z in range(1, 93):
        symbol = tiny_pse.table(z).symbol()
        pts = element_points(symbol)
        label = symbol.lower().ljust(5)
        out.append(f"{label}Z={z} {tiny_pse.table(z).name()}; NIST X-ray mass attenuation (Hubbell-Seltzer)")
        out.append(f"{z}")
        out.append(f"{POINTS}")
        out += lines_of([p[0] for p in pts], 8)
        out += lines_of([p[1] for p in pts], 5)
        out += lines_of([p[2] for p in pts], 5)
    with open(os.path.join(root, "files", "Ket.mac"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
