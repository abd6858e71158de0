#!/usr/bin/python3
"""Writes site_symmetry_reference.txt: the site symmetry of a table of positions in several space
groups, from cctbx as an independent reference. Positions are given slightly off their special
positions (a few hundredths of an Angstrom), as atoms from a refinement or a map are.

Per case: the group (the installation's lower-case symbol), the cell, the position; then from
cctbx the site-group order, the exact special position, the rotation part of the special-position
operator (the projector onto the free coordinates, row by row), the free combinations of the
anisotropic displacement parameters (one line of six values u11 u22 u33 u12 u13 u23 per free
parameter) and the rotation parts of the site operators with their signed orders. Run with the
system python that has cctbx:
  make_site_symmetry_reference.py site_symmetry_reference.txt"""

import sys
from cctbx import crystal

CASES = [
    # our symbol, cctbx symbol, cell, position
    ('p -1', 'P -1', (10, 11, 12, 80, 85, 95), (0.001, -0.002, 0.0)),
    ('p -1', 'P -1', (10, 11, 12, 80, 85, 95), (0.5, 0.498, 0.0)),
    ('p -1', 'P -1', (10, 11, 12, 80, 85, 95), (0.1, 0.2, 0.3)),
    ('p 21/c', 'P 1 21/c 1', (8, 9, 10, 90, 105, 90), (0.5, 0.001, 0.499)),
    ('c 2/m', 'C 1 2/m 1', (12, 7, 9, 90, 110, 90), (0.002, 0.3, 0.0)),
    ('c 2/m', 'C 1 2/m 1', (12, 7, 9, 90, 110, 90), (0.2, 0.001, 0.3)),
    ('c 2/m', 'C 1 2/m 1', (12, 7, 9, 90, 110, 90), (0.25, 0.25, 0.0)),
    ('c 2/m', 'C 1 2/m 1', (12, 7, 9, 90, 110, 90), (0.0, 0.5, 0.5)),
    ('p m m m', 'P m m m', (7, 8, 9, 90, 90, 90), (0.5, 0.2, 0.001)),
    ('p m m m', 'P m m m', (7, 8, 9, 90, 90, 90), (0.0, 0.5, 0.3)),
    ('p 4/m m m', 'P 4/m m m', (10, 10, 12, 90, 90, 90), (0.001, 0.0, 0.002)),
    ('p 4/m m m', 'P 4/m m m', (10, 10, 12, 90, 90, 90), (0.0, 0.002, 0.3)),
    ('p 4/m m m', 'P 4/m m m', (10, 10, 12, 90, 90, 90), (0.2, 0.201, 0.0)),
    ('p 4/m m m', 'P 4/m m m', (10, 10, 12, 90, 90, 90), (0.3, 0.0, 0.5)),
    ('p 4/m m m', 'P 4/m m m', (10, 10, 12, 90, 90, 90), (0.5, 0.0, 0.2)),
    ('p 4 2 2', 'P 4 2 2', (10, 10, 12, 90, 90, 90), (0.3, 0.3, 0.0)),
    ('p -4 2 m', 'P -4 2 m', (10, 10, 12, 90, 90, 90), (0.2, 0.2, 0.3)),
    ('i 4/m m m', 'I 4/m m m', (10, 10, 12, 90, 90, 90), (0.0, 0.5, 0.25)),
    ('p 63/m m c', 'P 63/m m c', (10, 10, 12, 90, 90, 120), (0.3333, 0.6667, 0.25)),
    ('p 63/m m c', 'P 63/m m c', (10, 10, 12, 90, 90, 120), (0.2, 0.4, 0.251)),
    ('p 63/m m c', 'P 63/m m c', (10, 10, 12, 90, 90, 120), (0.5, 0.0, 0.0)),
    ('p -3 m 1', 'P -3 m 1', (10, 10, 12, 90, 90, 120), (0.2, 0.8, 0.3)),
    ('p 6 2 2', 'P 6 2 2', (10, 10, 12, 90, 90, 120), (0.3, 0.0, 0.0)),
    ('p -6 m 2', 'P -6 m 2', (10, 10, 12, 90, 90, 120), (0.3333, 0.6667, 0.5)),
    ('r -3 m', 'R -3 m :H', (10, 10, 30, 90, 90, 120), (0.0, 0.0, 0.3)),
    ('r -3 m', 'R -3 m :H', (10, 10, 30, 90, 90, 120), (0.5, 0.0, 0.0)),
    ('r -3 m', 'R -3 m :H', (10, 10, 30, 90, 90, 120), (0.2, 0.8, 0.1)),
    ('r -3 m', 'R -3 m :R', (8, 8, 8, 70, 70, 70), (0.2, 0.201, 0.2)),
    ('r -3 m', 'R -3 m :R', (8, 8, 8, 70, 70, 70), (0.5, 0.0, 0.0)),
    ('p 2 3', 'P 2 3', (9, 9, 9, 90, 90, 90), (0.2, 0.2, 0.201)),
    ('p m -3 m', 'P m -3 m', (9, 9, 9, 90, 90, 90), (0.5, 0.5, 0.0)),
    ('p m -3 m', 'P m -3 m', (9, 9, 9, 90, 90, 90), (0.2, 0.2, 0.5)),
    ('f m -3 m', 'F m -3 m', (11, 11, 11, 90, 90, 90), (0.0, 0.0, 0.0)),
    ('f m -3 m', 'F m -3 m', (11, 11, 11, 90, 90, 90), (0.25, 0.25, 0.25)),
    ('f m -3 m', 'F m -3 m', (11, 11, 11, 90, 90, 90), (0.3, 0.0, 0.0)),
    ('f m -3 m', 'F m -3 m', (11, 11, 11, 90, 90, 90), (0.2, 0.2, 0.2)),
    ('f d -3 m', 'F d -3 m :2', (11, 11, 11, 90, 90, 90), (0.125, 0.125, 0.125)),
    ('i -4 3 m', 'I -4 3 m', (9, 9, 9, 90, 90, 90), (0.25, 0.5, 0.0)),
]


def numbers(values):
    return ' '.join('%.6f' % v for v in values)


def main(out_path):
    with open(out_path, 'w') as out:
        out.write('# Site symmetry reference from cctbx; written by make_site_symmetry_reference.py\n')
        for ours, theirs, cell, site in CASES:
            cs = crystal.symmetry(unit_cell=cell, space_group_symbol=theirs)
            ss = cs.special_position_settings(min_distance_sym_equiv=0.5).site_symmetry(site)
            out.write('case %s\n' % ours)
            out.write('cell %s\n' % numbers(cell))
            out.write('position %s\n' % numbers(site))
            out.write('order %d\n' % len(ss.matrices()))
            out.write('exact %s\n' % numbers(ss.exact_site()))
            out.write('projector %s\n' % numbers(ss.special_op().r().as_double()))
            adp = ss.adp_constraints()
            n = adp.n_independent_params()
            for j in range(n):
                v = [0.0] * n
                v[j] = 1.0
                out.write('adp %s\n' % numbers(adp.all_params(v)))
            for m in ss.matrices():
                out.write('operator %s %d\n' % (' '.join(str(v) for v in m.r().num()), m.r().info().type()))
            out.write('end\n')


if __name__ == '__main__':
    main(sys.argv[1])
