#!/usr/bin/python3
"""Reference positions of methine hydrogens on the published sucrose model.

For every carbon with three heavy-atom neighbours (bonds as the authors list them), the hydrogen is
put 0.93 A from the carbon on the line from the centroid of the three neighbours through the
carbon; the Cartesian frame is gemmi's, and the result is given in fractional coordinates, so it
does not depend on the frame. Also given: the angle between that direction and the direction to
the authors' hydrogen on the same carbon.

Run with /usr/bin/python3 (gemmi); writes hydrogen_references/sucrose_methine.txt.
"""
import math
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
DISTANCE = 0.93


def read_fixture(path):
    atoms, bonds, cell = {}, [], None
    order = []
    with open(path) as f:
        lines = [l.split() for l in f if l.strip() and not l.startswith('#')]
    mode = None
    for w in lines:
        if w[0] == 'cell':
            cell = [float(v) for v in w[1:7]]
        elif w[0] in ('atoms', 'bonds'):
            mode = w[0]
        elif mode == 'atoms' and len(w) > 8:
            atoms[w[0]] = (w[1], [float(w[2]), float(w[4]), float(w[6])])
            order.append(w[0])
        elif mode == 'bonds' and len(w) == 4:
            bonds.append((w[0], w[1]))
    return cell, atoms, order, bonds


def main():
    cell, atoms, order, bonds = read_fixture(os.path.join(HERE, 'published_models', 'sucrose_p21.txt'))
    uc = gemmi.UnitCell(*cell)
    cart = {k: uc.orthogonalize(gemmi.Fractional(*v[1])) for k, v in atoms.items()}
    neighbours = {k: [] for k in atoms}
    for a, b in bonds:
        neighbours[a].append(b)
        neighbours[b].append(a)
    out = ['# parent  x y z of the hydrogen (fractional)  angle to the published C-H (degrees)']
    for label in order:
        element = atoms[label][0]
        heavy = [n for n in neighbours[label] if atoms[n][0] != 'H']
        hydrogens = [n for n in neighbours[label] if atoms[n][0] == 'H']
        if element != 'C' or len(heavy) != 3 or len(hydrogens) != 1:
            continue
        p = cart[label]
        g = gemmi.Position(0, 0, 0)
        for n in heavy:
            g += cart[n]
        g /= 3.0
        u = p - g
        h = p + u * (DISTANCE / u.length())
        f = uc.fractionalize(h)
        published = cart[hydrogens[0]] - p
        cosine = u.dot(published) / (u.length() * published.length())
        angle = math.degrees(math.acos(max(-1.0, min(1.0, cosine))))
        out.append('%-4s %.6f %.6f %.6f %.2f' % (label, f.x, f.y, f.z, angle))
    target = os.path.join(HERE, 'hydrogen_references')
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(target, 'sucrose_methine.txt'), 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
