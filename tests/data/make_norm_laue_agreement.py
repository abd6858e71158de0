#!/usr/bin/python3
"""Writes norm_laue_agreement.txt: the R factor between equivalent measurements of the example
data set examples/cuoac/cuoac.hkl (HKLF 4, unmerged) under the Laue classes 2/m (b unique) and
-1, as an independent reference for the Laue-class agreement of the data check.

Amplitudes as the reflection reader makes them: F = sqrt(max(I, 0)); sigma(F) = sigma(I)/2 when
I < sigma(I) (a negative I keeps its measured sigma), else sigma(I)/(2F); a zero F or a sigma
below 0.001 gets sigma 1. Groups of equivalents from cctbx (indices mapped to the asymmetric unit
of the Laue group), each group of two or more: weighted mean M with weights 1/sigma(F)^2,
R = 100 sum |F - M| / sum F.

Run with the system python that has cctbx:  make_norm_laue_agreement.py ../../examples/cuoac/cuoac.hkl"""

import sys
from collections import defaultdict

from cctbx import miller, sgtbx
from cctbx.array_family import flex


def main(path):
    idx, f, s = [], [], []
    for line in open(path):
        h, k, l = int(line[0:4]), int(line[4:8]), int(line[8:12])
        if (h, k, l) == (0, 0, 0):
            break
        i_obs, sig = float(line[12:20]), float(line[20:28])
        if sig < 0:
            continue
        if i_obs < 0.0001:
            sig = sig if i_obs < 0 else 0.0
        i_obs = max(i_obs, 0.0)
        if sig < 0.001:
            sig = 1.0
        fv = i_obs ** 0.5
        sf = sig / 2.0 if i_obs < sig else (sig / (2.0 * fv) if fv > 0 else sig)
        idx.append((h, k, l))
        f.append(fv)
        s.append(sf)
    out = []
    for code, symbol in ((2, 'P 1 2/m 1'), (0, 'P -1')):
        group = sgtbx.space_group_info(symbol).group()
        asu = flex.miller_index(idx)
        miller.map_to_asu(group.type(), False, asu)
        groups = defaultdict(list)
        for key, fv, sf in zip(asu, f, s):
            groups[tuple(key)].append((fv, sf))
        num = den = 0.0
        for members in groups.values():
            if len(members) < 2:
                continue
            w = [1.0 / (sf * sf) for _, sf in members]
            mean = sum(fv * wi for (fv, _), wi in zip(members, w)) / sum(w)
            num += sum(abs(fv - mean) for fv, _ in members)
            den += sum(fv for fv, _ in members)
        out.append('%d %.4f' % (code, 100.0 * num / den))
    with open('norm_laue_agreement.txt', 'w') as o:
        o.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
