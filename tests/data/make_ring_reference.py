#!/usr/bin/python3
"""Reference rings of the published models, found independently of the library: bonds from the
covalent radii (gemmi's element table, d <= r1 + r2 + 0.4 A) among the atoms of disorder
component 0 or 1, then the smallest set of smallest rings by Horton's method (candidate cycles
through every vertex and edge, kept by size while they stay independent over GF(2)).

For every ring: its size, its atom labels (sorted), the mean of its atoms' fractional positions
and the mean absolute torsion about its bonds (degrees, in ring order).

Run from this folder: /usr/bin/python3 make_ring_reference.py > ring_reference.txt"""
import math
import os
from collections import deque

import gemmi

MODELS = ["sucrose_p21", "sh2185_p212121", "phos_p31c", "malbac_pd"]
TOLERANCE = 0.4


def read_model(name):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "published_models", name + ".txt")
    cell, atoms = None, []
    with open(path) as f:
        lines = f.read().splitlines()
    k = 0
    while k < len(lines):
        words = lines[k].split()
        k += 1
        if not words:
            continue
        if words[0] == "cell":
            cell = gemmi.UnitCell(*map(float, words[1:7]))
        elif words[0] == "atoms":
            for line in lines[k:k + int(words[1])]:
                w = line.split()
                if int(w[11]) <= 1:
                    atoms.append((w[0], w[1], gemmi.Fractional(float(w[2]), float(w[4]), float(w[6]))))
            k += int(words[1])
    return cell, atoms


def bonds_of(cell, atoms):
    pos = [cell.orthogonalize(f) for _, _, f in atoms]
    radius = [gemmi.Element(e).covalent_r for _, e, _ in atoms]
    edges = []
    for i in range(len(atoms)):
        for j in range(i + 1, len(atoms)):
            if pos[i].dist(pos[j]) <= radius[i] + radius[j] + TOLERANCE:
                edges.append((i, j))
    return pos, edges


def shortest_paths(n, adj, v):
    parent = [-1] * n
    seen = [False] * n
    seen[v] = True
    queue = deque([v])
    while queue:
        x = queue.popleft()
        for y in adj[x]:
            if not seen[y]:
                seen[y] = True
                parent[y] = x
                queue.append(y)
    return seen, parent


def path_to(parent, v, x):
    path = [x]
    while path[-1] != v:
        path.append(parent[path[-1]])
    return path[::-1]  # v ... x


def smallest_rings(n, edges):
    adj = [[] for _ in range(n)]
    for i, j in edges:
        adj[i].append(j)
        adj[j].append(i)
    edge_index = {frozenset(e): k for k, e in enumerate(edges)}
    candidates = []
    for v in range(n):
        seen, parent = shortest_paths(n, adj, v)
        for x, y in edges:
            if not (seen[x] and seen[y]) or v in (x, y):
                continue
            px, py = path_to(parent, v, x), path_to(parent, v, y)
            if set(px) & set(py) != {v}:
                continue
            cycle = px + py[:0:-1]  # v .. x, then y .. back towards v
            candidates.append(cycle)
    candidates.sort(key=len)
    # Cycle rank = E - V + components.
    components = 0
    seen_all = [False] * n
    for v in range(n):
        if not seen_all[v]:
            components += 1
            seen, _ = shortest_paths(n, adj, v)
            seen_all = [a or b for a, b in zip(seen_all, seen)]
    rank = len(edges) - n + components
    basis, rings = [], []
    for cycle in candidates:
        if len(rings) == rank:
            break
        bits = 0
        for a, b in zip(cycle, cycle[1:] + cycle[:1]):
            bits |= 1 << edge_index[frozenset((a, b))]
        for pivot, row in basis:
            if bits >> pivot & 1:
                bits ^= row
        if bits:
            basis.append((bits.bit_length() - 1, bits))
            rings.append(cycle)
    return rings


def torsion(p1, p2, p3, p4):
    return math.degrees(gemmi.calculate_dihedral(p1, p2, p3, p4))


def main():
    for name in MODELS:
        cell, atoms = read_model(name)
        pos, edges = bonds_of(cell, atoms)
        rings = smallest_rings(len(atoms), edges)
        print(f"model {name} {len(rings)}")
        for ring in sorted(rings, key=lambda r: (len(r), sorted(atoms[a][0] for a in r))):
            m = len(ring)
            centre = [sum(atoms[a][2].tolist()[c] for a in ring) / m for c in range(3)]
            mean_torsion = sum(abs(torsion(*(pos[ring[(i + t) % m]] for t in range(4)))) for i in range(m)) / m
            labels = " ".join(sorted(atoms[a][0] for a in ring))
            print(f"ring {m} {centre[0]:.6f} {centre[1]:.6f} {centre[2]:.6f} {mean_torsion:.3f} {labels}")


if __name__ == "__main__":
    main()
