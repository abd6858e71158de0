#!/usr/bin/python3
"""Writes norm_reflection_classes.txt: epsilon, multiplicity, representative and phase
restriction of reflection classes in a panel of space groups, as an independent reference for the
unique-reflection reduction.

Operators come from gemmi (centre at the origin for groups with two origin choices, R groups on
hexagonal axes, as the symbol parser builds them); epsilon, multiplicity and centricity from cctbx
(sgtbx) for the same Hall symbol. Multiplicity is cctbx's non-anomalous count halved (a Friedel
pair counted once). The representative is the equivalent, with its first non-zero index positive,
that comes first in decreasing (h, k, l) order; its phase is the phase it takes when the given
reflection has phase 0 (phi(hR) = phi(h) - 360 h.t, phi(-h) = -phi(h)), modulo 180 for centric
reflections, -1 for systematically absent ones. The restriction is 1 acentric, 13 centric with
phase 0 or 180, else 1 + the restricted phase / 15.

Run with the system python that has gemmi and cctbx:
  make_norm_reflection_classes.py norm_reflection_classes.txt
Format: a line "# symbol" opens each group; then per reflection
h k l eps mult rh rk rl phase restriction"""

import itertools
import sys

import gemmi
from cctbx import sgtbx

SYMBOLS = ['p 1', 'p -1', 'p 1 21 1', 'c 1 2 1', 'p 1 21/c 1', 'c 1 2/c 1', 'p 21 21 21', 'p 21 21 2',
           'c 2 2 21', 'p b c a', 'f d d 2', 'i 41', 'p 41 21 2', 'p 43 21 2', 'i 4/m', 'i -4 2 d',
           'p 4/m m m', 'p 31', 'p 32 1 2', 'p 31 2 1', 'r 3', 'r -3 c', 'p 61', 'p 65 2 2',
           'p 63/m m c', 'p -6 2 c', 'p 2 3', 'i 21 3', 'f d -3 m', 'p m -3 m', 'i -4 3 d', 'f 41 3 2']


def first_positive(h):
    for v in h:
        if v != 0:
            return (tuple(h), 1) if v > 0 else (tuple(-x for x in h), -1)
    return (tuple(h), 1)


def main(out_path):
    lines = []
    for symbol in SYMBOLS:
        sg = gemmi.find_spacegroup_by_name(symbol)
        if sg is None:
            sys.exit('unknown ' + symbol)
        if sg.ext == 'R':
            sg = gemmi.find_spacegroup_by_name(symbol.upper() + ':H')
        if sg.ext == '1':
            two = gemmi.find_spacegroup_by_name(sg.hm + ':2')
            if two is not None and two.ext == '2':
                sg = two
        cs = sgtbx.space_group(sg.hall)
        ops = list(sg.operations())
        lines.append('# ' + symbol)
        for h in itertools.product(range(-2, 4), repeat=3):
            if h == (0, 0, 0):
                continue
            eps = cs.epsilon(h)
            mult = cs.multiplicity(h, False) // 2
            centric = cs.is_centric(h)
            absent = cs.is_sys_absent(h)
            best = None
            for op in ops:
                rot = [[v // 24 for v in row] for row in op.rot]
                hr = [sum(h[i] * rot[i][j] for i in range(3)) for j in range(3)]
                ht = sum(h[i] * op.tran[i] for i in range(3)) / 24.0
                phase = -360.0 * ht
                norm, s = first_positive(hr)
                phase = (s * phase) % 360.0
                if best is None or norm > best[0]:
                    best = (norm, phase)
            rep, phase = best
            if absent:
                phase = -1
            elif centric:
                phase = phase % 180.0
            if not centric:
                code = 1
            else:
                angle = cs.phase_restriction(rep).ht_angle(True) % 180.0
                m = int(round(angle / 15.0)) % 12
                code = 13 if m == 0 else m + 1
            lines.append('%d %d %d %d %d %d %d %d %d %d' %
                         (h[0], h[1], h[2], eps, mult, rep[0], rep[1], rep[2], round(phase), code))
    with open(out_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
