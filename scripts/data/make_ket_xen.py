#!/usr/bin/python3
"""Write files/Ket.xen, the element configuration file.

Run from the source root:  /usr/bin/python3 scripts/data/make_ket_xen.py
Needs python3-cctbx and python3-gemmi (Debian packages).

Sources of the values:
  X-ray a1..a4, b1..b4, c   International Tables Vol. C Table 6.1.1.4, as
                            tabulated in cctbx.eltbx.xray_scattering.it1992
                            (neutral atoms and the ions of that table).
  f', f'' (Mo, Cu)          Cromer-Liberman values from gemmi at
                            0.71073 and 1.54178 Angstrom (zero above Z = 92).
  mu/rho (Mo, Cu)           cctbx.eltbx.attenuation_coefficient, cm^2/g
                            (NIST tables; zero above Z = 92).
  neutron length            gemmi's 1992 bound coherent lengths, in 1e-12 cm.
  atomic weight, name       cctbx.eltbx.tiny_pse.
  covalent radius           cctbx.eltbx.covalent_radii; gemmi above Z = 96.
  van der Waals radius      cctbx.eltbx.van_der_waals_radii.
  electron a, b, c          no 4-Gaussian + c table exists, so all nine are
                            written as 0: the species reader then falls back
                            to the X-ray constants with the Mott-Bethe
                            conversion.
An ion takes every value except its X-ray constants from its neutral atom.

The layout serves both readers of the file: line 1 begins with the release,
line 2 holds the number of lines per entry (9), then "#" comments, then one
nine-line block per element (neutral atoms in order of Z first, then ions).
Symbols are lower case and at most 4 characters; the labels of lines 2..9 are
no element symbols, so a reader out of step cannot take one for an entry.
Numbers are plain decimals (no exponent, no leading "+"); every line is at most
200 characters.
"""

import os
import re
import sys

import gemmi
import numpy
from cctbx.eltbx import (attenuation_coefficient, covalent_radii, tiny_pse,
                         van_der_waals_radii, xray_scattering)

RELEASE = "01.12"
LAST_Z = 98
MO_WAVELENGTH = 0.71073
CU_WAVELENGTH = 1.54178
HC_EV_ANGSTROM = 12398.4197
MAX_LINE = 200
PLAIN_NUMBER = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")


def number(value, decimals=None):
    """Plain decimal text: no exponent, no '+', no trailing zeros, no -0.

    Without decimals the shortest text that reads back as the same 4-byte
    real is written, so tabulated constants keep their printed digits."""
    if decimals is None:
        text = numpy.format_float_positional(numpy.float32(value), unique=True, trim="-")
    else:
        text = f"{value:.{decimals}f}"
        if "." in text:
            text = text.rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    assert PLAIN_NUMBER.match(text), text
    return text


def line(word, values):
    text = " ".join([word] + values)
    assert len(text) <= MAX_LINE, text
    return text


def xray_labels():
    """Neutral elements 1..LAST_Z, then the ions of the IT table in Z order."""
    neutral, ions = {}, []
    for entry in xray_scattering.it1992_iterator():
        label = entry.label()
        letters = label.rstrip("0123456789+-")
        if label == letters:
            if label in ("Hiso", "Cval", "Sival"):
                continue
            neutral[tiny_pse.table(label).atomic_number()] = label
        else:
            ions.append(label)
    assert sorted(neutral) == list(range(1, LAST_Z + 1))
    return [neutral[z] for z in range(1, LAST_Z + 1)], ions


def element_of(label):
    return label.rstrip("0123456789+-")


def anomalous(z, wavelength, symbol):
    if z > 92:
        return 0.0, 0.0, 0.0
    fp, fdp = gemmi.cromer_liberman(z, HC_EV_ANGSTROM / wavelength)
    mu = attenuation_coefficient.get_table(symbol).mu_rho_at_angstrom(wavelength)
    return fp, fdp, mu


def covalent(symbol, z):
    if z > 96:
        return gemmi.Element(symbol).covalent_r
    return covalent_radii.table(symbol).radius()


def block(label):
    symbol = element_of(label)
    pse = tiny_pse.table(symbol)
    z = pse.atomic_number()
    gauss = xray_scattering.it1992(label, True).fetch()
    a, b, c = list(gauss.array_of_a()), list(gauss.array_of_b()), gauss.c()
    mo = anomalous(z, MO_WAVELENGTH, symbol)
    cu = anomalous(z, CU_WAVELENGTH, symbol)
    neutron = gemmi.Element(symbol).neutron92.get_coefs()[0] / 10.0
    name = pse.name().capitalize()
    if label != symbol:
        name += " " + label[len(symbol):]
    assert len(label) <= 4
    return [
        line(label.lower(), [str(z), number(pse.weight(), 4),
                             number(covalent(symbol, z), 3),
                             number(van_der_waals_radii.vdw.table[symbol], 3)]),
        line("xray", [number(v) for v in (a[0], b[0], a[1], b[1], a[2], b[2])]),
        line("xray", [number(v) for v in (a[3], b[3], c)]),
        line("mo_ka", [number(mo[0], 4), number(mo[1], 4), number(mo[2], 3)]),
        line("cu_ka", [number(cu[0], 4), number(cu[1], 4), number(cu[2], 3)]),
        line("elec", ["0"] * 6),
        line("elec", ["0"] * 3),
        line("neutron", [number(neutron, 5)]),
        line("name", [name[:20]]),
    ]


HEADER_COMMENTS = """\
# Element configuration: one block of nine lines per element or ion.
#  1 symbol  Z  atomic weight  covalent radius  van der Waals radius (A)
#  2 xray    a1 b1 a2 b2 a3 b3   f = sum a(i) exp(-b(i) s2) + c, s2 = (sin(th)/lambda)**2
#  3 xray    a4 b4 c             (International Tables Vol. C Table 6.1.1.4)
#  4 mo_ka   f'  f''  mu/rho (cm2/g) for Mo K-alpha, 0.71073 A
#  5 cu_ka   f'  f''  mu/rho (cm2/g) for Cu K-alpha, 1.54178 A
#  6 elec    a1 b1 a2 b2 a3 b3   electron constants: all zero here, as no
#  7 elec    a4 b4 c             4-Gaussian + c table exists; readers then use
#                                the X-ray constants with the Mott-Bethe formula
#  8 neutron bound coherent scattering length (1e-12 cm)
#  9 name
# Neutral elements come first in order of Z, then ions.
# f', f'' and mu/rho are zero above Z = 92; ions share their atom's values
# except the X-ray constants.
# Generated by scripts/data/make_ket_xen.py; do not edit by hand."""


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "files", "Ket.xen")
    neutral, ions = xray_labels()
    lines = [RELEASE + " Ket element configuration file", "9"]
    lines += HEADER_COMMENTS.split("\n")
    for label in neutral + ions:
        lines += block(label)
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{out}: {len(neutral)} elements, {len(ions)} ions")


if __name__ == "__main__":
    main()
