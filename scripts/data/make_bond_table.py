#!/usr/bin/python3
"""Writes the built-in bond-length list (672 intervals of bonded distances).

Nominal single-bond lengths are sums of the covalent radii of Cordero et al. (2008),
"Covalent radii revisited", Dalton Trans. 2832-2838, as python3-cctbx lists them
(cctbx.eltbx.covalent_radii; C sp3 0.76, Mn, Fe, Co low spin). Each interval is the nominal
length +- 0.300 A. The rows in GIVEN are the program's long-standing values and are kept as they
are; they take precedence over the radii. Double bonds not in GIVEN are set 0.12 A below the
single bond, except for the pairs in DOUBLE_ABOVE_SINGLE, where the program's list has always had
the double-bond interval above the single-bond one (0.10 A above is used here).

Which pairs are listed: hydrogen only with the partners in H_PARTNERS; every other element of
ELEMENTS with the partners of PARTNERS, taken partner by partner in that order until the list
holds 641 single bonds. Pairs whose nominal length would exceed that of I-Cs are left out.

Output (run from the source root, with the system python that has cctbx):
  core/model/bond_table_rows.inc   the rows, included by bond_table.cpp
"""
from cctbx.eltbx import covalent_radii

SYMBOLS = (
    "H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge As Se "
    "Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce Pr Nd Pm Sm Eu Gd Tb Dy "
    "Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac Th Pa U Np Pu Am"
).split()
Z = {s: i + 1 for i, s in enumerate(SYMBOLS)}

# Elements 1..95 without the light noble gases, Pm, and Po to Ac: 84 elements.
EXCLUDED = {"He", "Ne", "Ar", "Kr", "Rn", "Pm", "Po", "At", "Fr", "Ra", "Ac"}
ELEMENTS = [s for s in SYMBOLS if s not in EXCLUDED]

H_PARTNERS = ["B", "C", "N", "O", "S", "Cr", "Fe", "Co", "Ni", "Cu", "Zn", "Mo", "Ru", "Rh", "Ta", "W",
              "Re", "Os", "Ir", "Pt", "Th"]
PARTNERS = ["C", "N", "O", "S", "F", "Cl", "P", "Br", "I", "Se", "Si", "B", "As", "Te"]

# (symbol 1, symbol 2, order): (dmin, dmax), the program's own values.
GIVEN = {
    ("H", "B", 1): (0.941, 1.277), ("H", "C", 1): (0.759, 1.359), ("H", "N", 1): (0.733, 1.333),
    ("H", "O", 1): (0.667, 1.300), ("H", "S", 1): (1.010, 1.610), ("H", "Fe", 1): (1.370, 1.970),
    ("H", "Th", 1): (1.769, 2.369),
    ("C", "C", 1): (1.230, 1.830), ("C", "C", 2): (1.080, 1.680), ("C", "C", 3): (0.900, 1.500),
    ("C", "N", 1): (1.214, 1.672), ("C", "N", 2): (1.173, 1.469), ("C", "N", 3): (1.031, 1.265),
    ("C", "O", 1): (1.195, 1.594), ("C", "O", 2): (1.087, 1.356), ("C", "F", 1): (1.040, 1.640),
    ("C", "Si", 1): (1.563, 2.163), ("C", "P", 1): (1.536, 2.136), ("C", "P", 2): (1.351, 1.951),
    ("C", "S", 1): (1.451, 2.051), ("C", "S", 2): (1.360, 1.960), ("C", "Cl", 1): (1.494, 2.094),
    ("C", "Cr", 1): (1.712, 2.076), ("C", "Cr", 2): (1.800, 2.200), ("C", "Br", 1): (1.610, 2.210),
    ("C", "I", 1): (1.795, 2.395),
    ("N", "N", 1): (1.120, 1.720), ("N", "N", 2): (0.940, 1.540), ("N", "N", 3): (0.824, 1.424),
    ("N", "O", 1): (1.138, 1.738), ("N", "O", 2): (0.915, 1.515), ("N", "Ca", 1): (2.240, 2.740),
    ("O", "O", 1): (1.182, 1.782), ("O", "P", 1): (1.365, 1.765), ("O", "S", 1): (1.143, 1.743),
    ("O", "S", 2): (1.276, 1.876), ("O", "Tl", 1): (2.276, 3.076),
    ("S", "S", 1): (1.731, 2.331), ("Ge", "Ge", 1): (2.376, 2.840), ("I", "I", 1): (2.617, 3.217),
    # Nominal 3.934, the longest bond of the list.
    ("I", "Cs", 1): (3.634, 4.234),
    # Intervals of their own, narrower than +- 0.3.
    ("C", "Mn", 1): (1.780, 2.300), ("P", "Ga", 1): (2.050, 2.530), ("Ge", "Mo", 1): (2.450, 2.950),
}

DOUBLE_PAIRS = [("C", "C"), ("C", "N"), ("C", "O"), ("C", "P"), ("C", "S"), ("C", "Cr"), ("C", "Mo"),
                ("N", "N"), ("N", "O"), ("N", "P"), ("N", "S"), ("N", "V"), ("N", "Mn"), ("N", "As"),
                ("N", "Se"), ("N", "Ru"), ("N", "Ag"), ("O", "Al"), ("O", "S"), ("O", "V"), ("O", "Cr"),
                ("O", "Fe"), ("O", "As"), ("O", "Mo"), ("P", "P"), ("P", "S"), ("P", "As"), ("S", "As")]
DOUBLE_ABOVE_SINGLE = {("O", "Al"), ("O", "V"), ("O", "Fe"), ("O", "Mo"), ("N", "Mn")}
TRIPLE_PAIRS = [("C", "C"), ("C", "N"), ("N", "N")]
SINGLE_COUNT = 641
MAX_NOMINAL = 3.934


def key(s1, s2):
    return (s1, s2) if Z[s1] <= Z[s2] else (s2, s1)


def radius(s):
    return covalent_radii.table(s).radius()


def nominal(s1, s2):
    return round(radius(s1) + radius(s2), 3)


def given(s1, s2, order):
    a, b = key(s1, s2)
    for (g1, g2, o), v in GIVEN.items():
        if o == order and key(g1, g2) == (a, b):
            return v
    return None


def single_interval(s1, s2):
    v = given(s1, s2, 1)
    if v:
        return v
    d = nominal(s1, s2)
    return (round(d - 0.3, 3), round(d + 0.3, 3))


def main():
    singles = []
    seen = set()

    def add(s1, s2):
        k = key(s1, s2)
        if k in seen or len(singles) >= SINGLE_COUNT:
            return
        if given(s1, s2, 1) is None and nominal(s1, s2) >= MAX_NOMINAL:
            return
        seen.add(k)
        singles.append(k)

    for g1, g2, o in GIVEN:
        if o == 1:
            add(g1, g2)
    for p in H_PARTNERS:
        add("H", p)
    for p in PARTNERS:
        for s in ELEMENTS:
            if s != "H":
                add(p, s)
    assert len(singles) == SINGLE_COUNT, len(singles)

    rows = []
    for a, b in singles:
        dmin, dmax = single_interval(a, b)
        rows.append((Z[a], Z[b], 1, dmin, dmax))
    for a, b in DOUBLE_PAIRS:
        v = given(a, b, 2)
        if not v:
            smin, smax = single_interval(a, b)
            centre = (smin + smax) / 2 + (0.10 if (a, b) in DOUBLE_ABOVE_SINGLE else -0.12)
            v = (round(centre - 0.3, 3), round(centre + 0.3, 3))
        rows.append((Z[key(a, b)[0]], Z[key(a, b)[1]], 2, v[0], v[1]))
    for a, b in TRIPLE_PAIRS:
        v = given(a, b, 3)
        rows.append((Z[key(a, b)[0]], Z[key(a, b)[1]], 3, v[0], v[1]))
    rows.sort(key=lambda r: (r[0], r[1], r[2]))
    assert len(rows) == 672 and len({r[:3] for r in rows}) == 672
    assert len({z for r in rows for z in r[:2]}) == 84

    with open("core/model/bond_table_rows.inc", "w") as out:
        out.write("// Generated by scripts/data/make_bond_table.py; do not edit.\n")
        out.write("// z1, z2, dmin, dmax, order\n")
        for z1, z2, order, dmin, dmax in rows:
            out.write("{%d, %d, %.3ff, %.3ff, %d},  // %s-%s\n" % (z1, z2, dmin, dmax, order,
                                                                  SYMBOLS[z1 - 1], SYMBOLS[z2 - 1]))


if __name__ == "__main__":
    main()
