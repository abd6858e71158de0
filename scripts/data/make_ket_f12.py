#!/usr/bin/python3
"""Writes files/Ket.f12, the anomalous-scattering table f1, f2 against photon energy, from the
tables of B. L. Henke, E. M. Gullikson and J. C. Davis, Atomic Data and Nuclear Data Tables 54
(1993) 181-342 (the public CXRO tables), as shipped in cctbx.eltbx.henke.

Record k holds the element of atomic number k, k = 1 to 92:
  a line with Z (not used by the reader; the rest of the line is a comment);
  910 photon energies in eV;
  910 values of f1 = Z + f';
  910 values of f2 = f''.
Each list starts on a new line; numbers are plain decimals (no exponent), 10 to a line.
The tabulated points are 500 energies spaced evenly in ln E from 10 eV to 30 keV, and a pair of
points on either side of every absorption edge from 1 to 30 keV (edge energies of the NIST
attenuation tables in cctbx.eltbx.attenuation_coefficient, each placed at the jump of the Henke
table nearby), so that f' and f'' keep their edges; the remaining points are padded with the
missing-point markers (energy 0, f1 -9999, f2 0), and so is every point where the source table
has no value (f1 -9999).

Run with /usr/bin/python3 (which has cctbx) from the repository root:
  /usr/bin/python3 scripts/data/make_ket_f12.py
"""
import math
import os

from cctbx.eltbx import attenuation_coefficient, henke, tiny_pse

from make_ket_mac import decimal

POINTS = 910
USED = 500
E_LOW, E_HIGH = 10.0, 30000.0
MISSING_F1 = -9999.0
EDGE_GAP = 1.0e-5  # relative distance of the two points of an edge from the jump


def edge_energies(symbol, table):
    """Energies (eV) of the jumps of the Henke table near the NIST edges between 1 and 30 keV."""
    nist = list(attenuation_coefficient.get_table(symbol).energy())
    edges = sorted({1.0e6 * e for e, f in zip(nist, nist[1:]) if e == f and 1.0e6 * e < E_HIGH})
    found = []
    for edge in edges:
        lo, hi = edge * 0.99, edge * 1.01
        f_lo, f_hi = table.at_ev(lo).fdp(), table.at_ev(hi).fdp()
        if f_hi <= f_lo:
            continue
        for _ in range(60):
            mid = 0.5 * (lo + hi)
            if table.at_ev(mid).fdp() - f_lo > 0.5 * (f_hi - f_lo):
                hi = mid
            else:
                lo = mid
        found.append(0.5 * (lo + hi))
    return found



def lines_of(words, per_line=10):
    return [" ".join(words[i:i + per_line]) for i in range(0, len(words), per_line)]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    step = math.log(E_HIGH / E_LOW) / (USED - 1)
    energies = [E_LOW * math.exp(step * i) for i in range(USED)]
    energies[-1] = E_HIGH
    out = []
    for z in range(1, 93):
        symbol = tiny_pse.table(z).symbol()
        table = henke.table(symbol)
        edges = edge_energies(symbol, table)
        points = [e for e in energies if all(abs(e / edge - 1.0) > 10 * EDGE_GAP for edge in edges)]
        for edge in edges:
            points += [edge * (1.0 - EDGE_GAP), edge * (1.0 + EDGE_GAP)]
        points.sort()
        e_words, f1_words, f2_words = [], [], []
        for e in points:
            f = table.at_ev(e)
            if f.is_valid_fp() and f.is_valid_fdp():
                e_words.append(decimal(e, 9))
                f1_words.append(decimal(z + f.fp(), 5))
                f2_words.append(decimal(f.fdp(), 5))
            else:
                e_words.append("0")
                f1_words.append(decimal(MISSING_F1, 5))
                f2_words.append("0")
        pad = POINTS - len(e_words)
        assert pad >= 0
        e_words += ["0"] * pad
        f1_words += ["-9999"] * pad
        f2_words += ["0"] * pad
        out.append(f"{z} {symbol} Henke, Gullikson and Davis (1993) f1 f2")
        out += lines_of(e_words)
        out += lines_of(f1_words)
        out += lines_of(f2_words)
    with open(os.path.join(root, "files", "Ket.f12"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
