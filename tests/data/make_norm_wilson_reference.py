#!/usr/bin/python3
"""Writes the merged amplitudes of three real data sets and an independent reference of their
Wilson plot.

Sources (see /work/shared/data/<name>/PROVENANCE.md): sucrose_p21 (sucrose.hkl/.res, HKLF 4, Mo,
cut at d >= 0.7 A to keep the file small), sh2185_p212121 (sh2185.hkl/.res, HKLF 4, Cu) and
cssncl3_pm3m (cssncl3.hkl/.res, HKLF 4, Mo). The intensities are merged with cctbx
(merge_equivalents, Friedel mates together) and F = sqrt(max(I, 0)), sigma(F) = sigma(I) / (2F)
(sigma(I) / 2 for I below sigma(I)).

Files written into the current directory:
  norm_<name>.hkl   "cell a b c alpha beta gamma", "symbol <space group>", "content <species count>...",
                    then "h k l F sigF" per unique reflection;
  norm_wilson_reference.txt  per data set: "set <name>", "points n", "ties t" (reflections on a
                    shell boundary), "scale K", "bfactor B",
                    "mean_abs_e2_minus_1 x", "mean_abs_e x", then "point i mean_rho debye count".

The reference follows the Wilson-plot rules of the normalisation in float64 with numpy: rho =
d*^2/4, epsilon and multiplicity (Friedel pair once) from cctbx, the expected intensity
sum n_j f_j(s)^2 from cctbx's IT1992 Gaussians evaluated at each reflection (no table), shells of
equal width in rho from 0 (from the least rho when the first is empty), empty shells removed,
overlapping pairs of neighbouring shells as points, a fit of ln<m q> against <rho> weighted by the
counts, K = exp(-a), B = -b/2, E^2 = q K exp(2 B rho) scaled to a multiplicity-weighted mean of 1.

Run with the system python that has cctbx and numpy:
  make_norm_wilson_reference.py /work/shared/data"""

import math
import sys

import numpy as np
from cctbx import crystal, miller
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

SETS = [('sucrose', 'sucrose_p21/sucrose', 'p 1 21 1', 0.7),
        ('sh2185', 'sh2185_p212121/sh2185', 'p 21 21 21', 0.0),
        ('cssncl3', 'cssncl3_pm3m/cssncl3', 'p m -3 m', 0.0)]


def read_res(path):
    cell, sfac, unit = None, [], []
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == 'CELL':
            cell = [float(x) for x in w[2:8]]
        elif w[0] == 'SFAC':
            sfac = w[1:]
        elif w[0] == 'UNIT':
            unit = [float(x) for x in w[1:]]
    return cell, sfac, unit


def read_hkl(path):
    idx, i_obs, sig = [], [], []
    for line in open(path):
        if len(line) < 28:
            break
        h, k, l = int(line[0:4]), int(line[4:8]), int(line[8:12])
        if (h, k, l) == (0, 0, 0):
            break
        idx.append((h, k, l))
        i_obs.append(float(line[12:20]))
        sig.append(float(line[20:28]))
    return idx, i_obs, sig


def wilson_reference(h, f, cs, species):
    uc = cs.unit_cell()
    sg = cs.space_group()
    mset = miller.set(cs, flex.miller_index(h), anomalous_flag=False)
    rho = np.array(uc.d_star_sq(mset.indices())) / 4.0
    eps = np.array([sg.epsilon(x) for x in h], dtype=float)
    mult = np.array([sg.multiplicity(x, False) // 2 for x in h], dtype=float)
    c = sg.n_ltr()
    s = np.sqrt(rho)
    sigma = np.zeros_like(rho)
    for symbol, count in species:
        g = xray_scattering.it1992(symbol, True).fetch()
        sigma += count * np.array([g.at_stol(x) for x in s]) ** 2
    q = f ** 2 / (c * eps * sigma)
    n = len(f)
    n_prime = 100 if n <= 100 else n
    shells = min(29, int(8.0 * math.log10(0.05 * n_prime + 0.5)))
    rho_min, rho_max = 0.0, rho.max()

    def shell_value(r):
        return (r - rho_min) * shells / (rho_max - rho_min) + 1.0

    def shell_of(r):
        return np.minimum(np.floor(shell_value(r)), shells).astype(int)

    if not np.any(shell_of(rho) == 1):
        rho_min = rho.min()
    b = shell_of(rho)
    # Reflections on a shell boundary (many in a cubic cell): single-precision rounding decides
    # their side, so a data set with any of them is compared more loosely.
    v = shell_value(rho)
    ties = int(np.sum((np.abs(v - np.round(v)) < 1e-5) & (v < shells)))
    slots = []
    for i in range(1, shells + 1):
        sel = b == i
        slots.append([np.sum(mult[sel] * q[sel]), np.sum(mult[sel] * np.maximum(q[sel], 0)),
                      np.sum(mult[sel] * rho[sel]), int(np.sum(mult[sel]))])
    slots = [x for x in slots if x[3] > 0]
    while slots and (slots[-1][3] == 0 or slots[-1][0] < 1e-9 or slots[-1][1] < 1e-9):
        slots.pop()
    slots.append([0.0, 0.0, 0.0, 0])
    points = []
    for i in range(len(slots) - 1):
        lo, hi = slots[i], slots[i + 1]
        cnt = lo[3] + hi[3]
        points.append(((lo[2] + hi[2]) / cnt, math.log((lo[1] + hi[1]) / cnt), cnt))
    x = np.array([p[0] for p in points])
    y = np.array([p[1] for p in points])
    w = np.array([p[2] for p in points], dtype=float)
    A = np.vstack([np.ones_like(x), x]).T * np.sqrt(w)[:, None]
    a, slope = np.linalg.lstsq(A, y * np.sqrt(w), rcond=None)[0]
    k_scale = math.exp(-a)
    b_factor = -0.5 * slope
    if b_factor < 0:
        b_factor, k_scale = 0.001, 1.0
    e2 = q * k_scale * np.exp(2 * b_factor * rho)
    e2 /= np.sum(mult * e2) / np.sum(mult)
    mean_abs = np.sum(mult * np.abs(e2 - 1)) / np.sum(mult)
    mean_e = np.sum(mult * np.sqrt(e2)) / np.sum(mult)
    return points, k_scale, b_factor, mean_abs, mean_e, ties


def main(root):
    ref = []
    for name, base, symbol, dmin in SETS:
        cell, sfac, unit = read_res(root + '/' + base + '.res')
        idx, i_obs, sig = read_hkl(root + '/' + base + '.hkl')
        cs = crystal.symmetry(unit_cell=cell, space_group_symbol=symbol.upper())
        ma = miller.array(miller.set(cs, flex.miller_index(idx), anomalous_flag=False),
                          data=flex.double(i_obs), sigmas=flex.double(sig))
        merged = ma.merge_equivalents().array()
        if dmin > 0:
            merged = merged.resolution_filter(d_min=dmin)
        h = list(merged.indices())
        i_m = np.array(merged.data())
        s_m = np.array(merged.sigmas())
        f = np.sqrt(np.maximum(i_m, 0.0))
        sf = np.where(i_m < s_m, s_m / 2.0, s_m / (2.0 * np.maximum(f, 1e-9)))
        # Fractional counts (the cssncl3 content) are rounded as the cell content takes integers.
        counts = [int(round(u)) for u in unit]
        species = [(sy.capitalize(), n) for sy, n in zip(sfac, counts) if n > 0]
        with open('norm_%s.hkl' % name, 'w') as out:
            out.write('cell %s\n' % ' '.join('%.4f' % v for v in cell))
            out.write('symbol %s\n' % symbol)
            out.write('content %s\n' % ' '.join('%s %d' % (sy.lower(), n) for sy, n in species))
            for (hh, kk, ll), fv, sv in zip(h, f, sf):
                out.write('%d %d %d %.2f %.2f\n' % (hh, kk, ll, fv, sv))
        points, k_scale, b_factor, mean_abs, mean_e, ties = wilson_reference(h, f, cs, species)
        ref.append('set %s' % name)
        ref.append('points %d' % len(points))
        ref.append('ties %d' % ties)
        ref.append('scale %.6f' % k_scale)
        ref.append('bfactor %.6f' % b_factor)
        ref.append('mean_abs_e2_minus_1 %.6f' % mean_abs)
        ref.append('mean_abs_e %.6f' % mean_e)
        for i, (x, y, c) in enumerate(points, 1):
            ref.append('point %d %.7f %.6f %d' % (i, x, y, c))
    with open('norm_wilson_reference.txt', 'w') as out:
        out.write('\n'.join(ref) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
