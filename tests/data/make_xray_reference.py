#!/usr/bin/python3
"""Write xray_reference.txt: X-ray scattering factors of neutral atoms and
ions at s2 = 0, 0.1, ..., 2.0, from tables independent of the ones that
built files/Ket.xen (which come from cctbx):
  neutral atoms  gemmi's International Tables coefficients (Element.it92);
  ions           CCP4's atomsf.lib (libccp4-data), labels such as Fe+3
                 written in the table's own form Fe3+.
Run from the source root:  /usr/bin/python3 tests/data/make_xray_reference.py
"""

import math
import os

import gemmi

ATOMSF = "/usr/share/ccp4/atomsf.lib"
S2_STEPS = [i / 10 for i in range(21)]


def atomsf_ions():
    """Ion label -> (a1..a4, b1..b4, c) from the five-line blocks of atomsf.lib."""
    lines = [l for l in open(ATOMSF) if not l.startswith("AD")]
    ions = {}
    for k in range(0, len(lines) - 4, 5):
        label = lines[k].split()[0]
        c = float(lines[k + 1].split()[2])
        a = [float(x) for x in lines[k + 2].split()]
        b = [float(x) for x in lines[k + 3].split()]
        sign = label[-2:-1]
        if sign in ("+", "-") and label[-1].isdigit():
            ions[label[:-2] + label[-1] + sign] = a + b + [c]
    return ions


def f_at(coef, s2):
    a, b, c = coef[0:4], coef[4:8], coef[8]
    return sum(a[i] * math.exp(-b[i] * s2) for i in range(4)) + c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = []
    for z in range(1, 99):
        el = gemmi.Element(z)
        rows.append((el.name, el.it92.get_coefs()))
    rows += sorted(atomsf_ions().items(), key=lambda item: item[0])
    with open(os.path.join(here, "xray_reference.txt"), "w") as out:
        out.write("# X-ray scattering factors f(s2), s2 = 0.0 0.1 ... 2.0 (21 values).\n")
        out.write("# Made by tests/data/make_xray_reference.py from gemmi (atoms)\n")
        out.write("# and CCP4 atomsf.lib (ions), not from the tables behind Ket.xen.\n")
        for label, coef in rows:
            out.write(label + " " + " ".join(f"{f_at(coef, s2):.5f}" for s2 in S2_STEPS) + "\n")


if __name__ == "__main__":
    main()
