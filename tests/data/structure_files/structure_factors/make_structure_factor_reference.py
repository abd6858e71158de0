#!/usr/bin/python3
"""Reference structure factors of two published models by cctbx's direct summation.

Run with /usr/bin/python3 from this folder (needs cctbx); it rewrites
  sucrose_reference.txt    from ../../published_models/sucrose_p21.txt
  sucrose_c2c_reference.txt  the same atoms in C 1 2/c 1 (not a real structure): centring and a
                           centre of symmetry on a model of real size
  1sar_atoms.txt           the protein atoms of 1sar.pdb as fractional coordinates
  1sar_reference.txt
Both summations use the same four-Gaussian scattering factors (International Tables 1992, cctbx's
"it1992" table), written at the top of each reference so that the tests load exactly these, and an
isotropic B for every atom (sucrose: B = 8 pi^2 Uiso or Ueq of the fixture). Each reference lists
h k l s2 |F| phase (degrees, -180..180).
"""
import math
import os

from cctbx import crystal, miller, xray
from cctbx.array_family import flex
from cctbx.eltbx import xray_scattering

HERE = os.path.dirname(os.path.abspath(__file__))
PDB_1SAR = "/work/shared/data/rnase_sa/1sar.pdb"


def gaussian_lines(elements):
    lines = [f"species {len(elements)}"]
    for e in elements:
        g = xray_scattering.it1992(e).fetch()
        a = " ".join(f"{v:.6f}" for v in g.array_of_a())
        b = " ".join(f"{v:.6f}" for v in g.array_of_b())
        lines.append(f"{e} {a} {b} {g.c():.6f}")
    return lines


def direct_summation(symmetry, atoms, indices):
    """atoms: (element, (x, y, z), B, occupancy)."""
    scatterers = flex.xray_scatterer()
    for k, (e, site, b, occ) in enumerate(atoms):
        scatterers.append(xray.scatterer(label=f"{e}{k + 1}", site=site, u=b / (8 * math.pi ** 2),
                                         occupancy=occ, scattering_type=e))
    structure = xray.structure(crystal_symmetry=symmetry, scatterers=scatterers)
    structure.scattering_type_registry(table="it1992")
    mset = miller.set(symmetry, flex.miller_index(indices), anomalous_flag=False)
    f = mset.structure_factors_from_scatterers(structure, algorithm="direct").f_calc()
    return mset.sin_theta_over_lambda_sq().data(), f.amplitudes().data(), f.phases(deg=True).data()


def write_reference(path, header, elements, symmetry, atoms, indices):
    s2, amp, phase = direct_summation(symmetry, atoms, indices)
    with open(path, "w") as out:
        for line in header:
            out.write(f"# {line}\n")
        out.write("\n".join(gaussian_lines(elements)) + "\n")
        out.write(f"reflections {len(indices)}\n")
        for hkl, s, f, p in zip(indices, s2, amp, phase):
            out.write(f"{hkl[0]} {hkl[1]} {hkl[2]} {s:.8f} {f:.6f} {p:.4f}\n")


def unique_indices(symmetry, d_min, step):
    ms = miller.build_set(symmetry, anomalous_flag=False, d_min=d_min).sort(by_value="resolution")
    return [tuple(h) for h in ms.indices()][::step]


def sucrose():
    path = os.path.join(HERE, "..", "..", "published_models", "sucrose_p21.txt")
    atoms = []
    with open(path) as f:
        lines = f.read().splitlines()
    cell = [float(v) for v in next(l for l in lines if l.startswith("cell ")).split()[1:7]]
    start = next(i for i, l in enumerate(lines) if l.startswith("atoms "))
    for line in lines[start + 1:start + 1 + int(lines[start].split()[1])]:
        w = line.split()
        site = (float(w[2]), float(w[4]), float(w[6]))
        atoms.append((w[1], site, 8 * math.pi ** 2 * float(w[8]), float(w[10])))
    symmetry = crystal.symmetry(unit_cell=cell, space_group_symbol="P 1 21 1")
    # Every unique reflection to 1 A: the sign and size of the sums of the whole range.
    indices = unique_indices(symmetry, 1.0, 1)
    write_reference(os.path.join(HERE, "sucrose_reference.txt"),
                    ["sucrose_p21, P 1 21 1, isotropic B = 8 pi^2 Uiso, cctbx direct summation"],
                    ["C", "H", "O"], symmetry, atoms, indices)
    centred = crystal.symmetry(unit_cell=cell, space_group_symbol="C 1 2/c 1")
    write_reference(os.path.join(HERE, "sucrose_c2c_reference.txt"),
                    ["sucrose_p21's atoms in C 1 2/c 1, isotropic B = 8 pi^2 Uiso, cctbx direct summation"],
                    ["C", "H", "O"], centred, atoms, unique_indices(centred, 1.5, 1))


def rnase():
    import gemmi
    st = gemmi.read_structure(PDB_1SAR)
    cell = st.cell
    symmetry = crystal.symmetry(unit_cell=(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma),
                                space_group_symbol="P 21 21 21")
    atoms = []
    with open(os.path.join(HERE, "1sar_atoms.txt"), "w") as out:
        out.write("# 1sar.pdb (ribonuclease Sa, rnase_sa data): element, fractional x y z, B, occupancy\n")
        rows = []
        for model in st:
            for chain in model:
                for res in chain:
                    for a in res:
                        fr = cell.fractionalize(a.pos)
                        rows.append((a.element.name.capitalize() if len(a.element.name) > 1 else a.element.name,
                                     fr.x, fr.y, fr.z, a.b_iso, a.occ))
            break
        out.write(f"atoms {len(rows)}\n")
        for e, x, y, z, b, occ in rows:
            line = f"{e} {x:.6f} {y:.6f} {z:.6f} {b:.2f} {occ:.2f}"
            out.write(line + "\n")
            w = line.split()
            atoms.append((w[0], (float(w[1]), float(w[2]), float(w[3])), float(w[4]), float(w[5])))
    elements = sorted({a[0] for a in atoms})
    # Every 40th unique reflection to the data's 1.83 A, in order of resolution.
    indices = unique_indices(symmetry, 1.83, 40)
    write_reference(os.path.join(HERE, "1sar_reference.txt"),
                    ["1sar, P 21 21 21, the file's B values, cctbx direct summation"],
                    elements, symmetry, atoms, indices)


if __name__ == "__main__":
    sucrose()
    rnase()
