#!/usr/bin/python3
"""Copies the PDB and SHELX test files from the shared data folder into this folder (large PDB
files cut to a few residues) and writes the reference reading of each with gemmi (PDB) and cctbx
(SHELX) into structure_file_reference.txt.

Run with /usr/bin/python3 from this folder: python3 make_structure_file_fixtures.py DATA_DIR
where DATA_DIR is the shared data folder (see README.md).

Reference format, one block per file:
  file NAME
  cell a b c alpha beta gamma        ("cell none" for a PDB file without CRYST1)
  symbol TEXT                        (the file's space-group symbol, "-" when none)
  ops N   then N lines "op x,y,z"    (the group's operators, centring included)
  atoms N then N lines
    label element x y z weight b     (x y z fractional, from SCALE1-3 when the file has all three;
                                      Cartesian in Angstrom without a cell;
                                      weight = occupancy (PDB) or cctbx's scatterer weight,
                                      that is the SHELX site occupation factor; b = B or B_eq)
"""
import io
import shutil
import sys
from pathlib import Path

import gemmi
from cctbx import adptbx, xray

HERE = Path(__file__).resolve().parent


def cut_pdb(source, target, residues, hetero_residues=0, waters=0):
    """Keeps CRYST1, SCALEn, HELIX and SHEET, the atoms of the first `residues` residues, of the
    first `hetero_residues` hetero groups other than water and of the first `waters` waters, and
    the CONECT records between kept atoms."""
    kept, serials = [], set()
    seen, seen_het, seen_wat = [], [], []
    conect = []
    for line in Path(source).read_text().splitlines():
        rec = line[:6]
        if rec in ("CRYST1", "SCALE1", "SCALE2", "SCALE3", "HELIX ", "SHEET "):
            kept.append(line)
        elif rec in ("ATOM  ", "HETATM"):
            key = line[17:27]
            name = line[17:20]
            if rec == "ATOM  ":
                group, limit = seen, residues
            elif name == "HOH":
                group, limit = seen_wat, waters
            else:
                group, limit = seen_het, hetero_residues
            if key not in group:
                group.append(key)
            if group.index(key) < limit:
                kept.append(line)
                serials.add(int(line[6:11]))
        elif rec == "CONECT":
            conect.append(line)
    for line in conect:
        fields = [line[6 + 5 * k:11 + 5 * k].strip() for k in range(11)]
        numbers = [int(f) for f in fields if f]
        if numbers and all(n in serials for n in numbers):
            kept.append(line)
    kept.append("END")
    Path(target).write_text("\n".join(kept) + "\n")


def pdb_reference(path, out):
    st = gemmi.read_pdb(str(path), max_line_length=72 if path.suffix == ".ent" else 0)
    has_cell = any(l.startswith("CRYST1") for l in path.read_text().splitlines())
    out.append(f"file {path.name}")
    if has_cell:
        out.append("cell " + " ".join(f"{v:.4f}" for v in st.cell.parameters))
    else:
        out.append("cell none")
    out.append("symbol " + (st.spacegroup_hm or "-"))
    sg = gemmi.find_spacegroup_by_name(st.spacegroup_hm) if st.spacegroup_hm else None
    ops = [op.triplet() for op in sg.operations()] if sg else []
    out.append(f"ops {len(ops)}")
    out += [f"op {t}" for t in ops]
    # A complete set of SCALE records gives the fractional coordinates, as the reader under test
    # takes them (a file's SCALE may differ from its CRYST1 cell in the last printed digit).
    scale = [l for l in path.read_text().splitlines() if l[:6] in ("SCALE1", "SCALE2", "SCALE3")]
    if len(scale) == 3:
        rows = [[float(l[10 + 10 * j:20 + 10 * j]) for j in range(3)] + [float(l[45:55])] for l in scale]
        frac = lambda p: gemmi.Position(*[r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3] for r in rows])
    else:
        frac = st.cell.fractionalize
    atoms = []
    for model in st:
        for chain in model:
            for res in chain:
                for a in res:
                    p = frac(a.pos) if has_cell else a.pos
                    atoms.append((a.serial, f"{a.name} {a.element.name} {p.x:.6f} {p.y:.6f} {p.z:.6f} "
                                  f"{a.occ:.4f} {a.b_iso:.4f}"))
    atoms.sort(key=lambda t: t[0])
    out.append(f"atoms {len(atoms)}")
    out += [t[1] for t in atoms]


def shelx_reference(path, out):
    # cctbx's reader fails on a RESI instruction without a residue class ("RESI 0"); one is added
    # for it, which changes no atom.
    lines = [l.rstrip() + " X\n" if l.upper().split()[:1] == ["RESI"] and len(l.split()) == 2 else l
             for l in path.read_text().splitlines(True)]
    xs = xray.structure.from_shelx(file=io.StringIO("".join(lines)))
    uc = xs.unit_cell()
    out.append(f"file {path.name}")
    out.append("cell " + " ".join(f"{v:.4f}" for v in uc.parameters()))
    out.append("symbol " + str(xs.space_group_info()).replace(" ", "_"))
    ops = [op.as_xyz() for op in xs.space_group().all_ops()]
    out.append(f"ops {len(ops)}")
    out += [f"op {t.replace(' ', '')}" for t in ops]
    out.append(f"atoms {xs.scatterers().size()}")
    for sc in xs.scatterers():
        if sc.flags.use_u_aniso():
            b = adptbx.u_as_b(adptbx.u_star_as_u_iso(uc, sc.u_star))
        else:
            b = adptbx.u_as_b(sc.u_iso)
        x, y, z = sc.site
        out.append(f"{sc.label} {sc.scattering_type} {x:.6f} {y:.6f} {z:.6f} {sc.weight():.5f} {b:.4f}")


def main():
    data = Path(sys.argv[1])
    pdb_cuts = [
        ("rnase_sa/rnase_model.pdb", "rnase_model_cut.pdb", 4, 0, 2),
        ("rnase_sa/1sar.pdb", "1sar_cut.pdb", 3, 2, 3),
        ("rnase_sa/1mgw.pdb", "1mgw_cut.pdb", 3, 2, 2),
        ("rnase_sa/3a5e.pdb", "3a5e_cut.pdb", 3, 2, 2),
        ("beta_blip_mr/blip.pdb", "blip_cut.pdb", 3, 0, 0),
        ("beta_blip_mr/beta.pdb", "beta_cut.pdb", 3, 0, 0),
        ("gamma_xe_sad/gamma_model.pdb", "gamma_model_cut.pdb", 3, 0, 2),
        ("formats/1DRF.pdb", "1DRF_cut.pdb", 3, 2, 2),
    ]
    for source, target, residues, het, wat in pdb_cuts:
        cut_pdb(data / source, HERE / target, residues, het, wat)
    whole = [("gamma_xe_sad/heavy_atoms.pdb", "heavy_atoms.pdb"), ("formats/pdb1gdr.ent", "pdb1gdr.ent"),
             ("sucrose_p21/sucrose.res", "sucrose.res"), ("sh2185_p212121/sh2185.res", "sh2185.res"),
             ("alga_p21c/p21c.res", "p21c.res"), ("phos_p31c/sad.res", "sad.res"),
             ("cssncl3_pm3m/cssncl3.res", "cssncl3.res")]
    for source, target in whole:
        shutil.copyfile(data / source, HERE / target)
    out = []
    for name in [t for *_, t in [(c[0], c[1]) for c in pdb_cuts]] + ["heavy_atoms.pdb", "pdb1gdr.ent"]:
        pdb_reference(HERE / name, out)
    for name in ["sucrose.res", "sh2185.res", "p21c.res", "sad.res", "cssncl3.res"]:
        shelx_reference(HERE / name, out)
    (HERE / "structure_file_reference.txt").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
