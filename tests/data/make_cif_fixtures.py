#!/usr/bin/python3
"""Copies the CIFs of the structure-file tests into structure_files/ and writes the reference
reading of each (gemmi for cell, symmetry and sites; cctbx for the scatterer weight).

Large CIFs are cut to their model: text fields of more than 40 lines (embedded .res, .hkl and
.fcf files) and loops of reflections are left out. The references are read from the cut copies.
The CIF writer's golden file sucrose_written.cif (made by the writer test) gets its reference
the same way, so that gemmi vouches for the written file. Run with /usr/bin/python3 from this
folder; the shared data folder is the first argument (default /work/shared/data).
"""
import os
import sys

import gemmi
from cctbx import crystal, xray

SOURCES = {
    "sucrose.cif": "sucrose_p21/DK_Zucker2_0m.cif",
    "sh2185.cif": "sh2185_p212121/SH2185_Cu.cif",
    "alga.cif": "alga_p21c/p21c.cif",
    "phos.cif": "phos_p31c/sad-final.cif",
    "cssncl3.cif": "cssncl3_pm3m/4003024.cif",
    "malbac.cif": "malbac_pd/malbac.cif",
    "1519159.cif": "formats/1519159.cif",
    "2242624.cif": "formats/2242624.cif",
    "test01.cif": "formats/test01.cif",
}
MMCIF = ("5i55.cif", "formats/5i55.cif")
LONG_FIELD = 40
OUT = "structure_files"


def cut_model(lines):
    """Drops long text fields and reflection loops."""
    out = []
    i = 0
    n = len(lines)
    while i < n:
        line = lines[i]
        if line.startswith(";"):
            j = i + 1
            while j < n and not lines[j].startswith(";"):
                j += 1
            field = lines[i:j + 1]
            if len(field) > LONG_FIELD:
                # the data name that owns the field stays with an unknown value
                if out and out[-1].strip().startswith("_") and len(out[-1].split()) == 1:
                    out[-1] = out[-1].rstrip("\n") + " ?\n"
            else:
                out.extend(field)
            i = j + 1
            continue
        if line.strip().lower() == "loop_":
            j = i + 1
            while j < n and not lines[j].strip():
                j += 1
            if j < n and (lines[j].strip().lower().startswith("_refln") or
                          lines[j].strip().lower().startswith("_diffrn_refln")):
                k = j
                while k < n and lines[k].strip().startswith("_"):
                    k += 1
                while k < n and lines[k].strip() and not lines[k].strip().startswith(("_", "loop_", "data_", "#")):
                    k += 1
                i = k
                continue
        out.append(line)
        i += 1
    return out


def reference(path):
    st = gemmi.read_small_structure(path)
    doc = gemmi.cif.read(path)
    block = doc.sole_block()
    xs = xray.structure.from_cif(file_path=path, data_block_name=block.name)
    weights = {sc.label: sc.weight() for sc in xs.scatterers()}
    lines = []
    c = st.cell
    lines.append("cell %.5f %.5f %.5f %.4f %.4f %.4f" % (c.a, c.b, c.c, c.alpha, c.beta, c.gamma))
    triplets = list(block.find_values("_space_group_symop_operation_xyz")) or \
        list(block.find_values("_symmetry_equiv_pos_as_xyz"))
    if triplets:
        # a file may list an operator twice (test01.cif does): the set counts
        unique = {}
        for t in triplets:
            op = gemmi.Op(gemmi.cif.as_string(t))
            unique.setdefault(op.triplet(), op)
        group = gemmi.GroupOps(list(unique.values()))
    else:
        group = st.find_spacegroup().operations()
    ops = [op.triplet() for op in group]
    lines.append("operators %d" % len(ops))
    lines.extend("op " + op.replace(" ", "") for op in ops)
    lines.append("sites %d" % len(st.sites))
    for site in st.sites:
        a = site.aniso
        u = (a.u11, a.u22, a.u33, a.u12, a.u13, a.u23) if a.nonzero() else (0.0,) * 6
        lines.append("site %s %s %.6f %.6f %.6f %.6f %.6f %.6f %s" % (
            site.label, site.type_symbol or site.element.name, site.fract.x, site.fract.y, site.fract.z,
            site.occ, weights.get(site.label, 0.0), site.u_iso, " ".join("%.6f" % v for v in u)))
    return lines


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data"
    os.makedirs(OUT, exist_ok=True)
    for name, source in SOURCES.items():
        with open(os.path.join(data, source), encoding="latin-1") as f:
            lines = f.readlines()
        path = os.path.join(OUT, name)
        with open(path, "w", encoding="latin-1") as f:
            f.writelines(cut_model(lines))
        with open(path[:-4] + "_reference.txt", "w") as f:
            f.write("\n".join(reference(path)) + "\n")
    # the writer's golden file (written by the C++ test with KET_UPDATE_GOLDEN=1), read by gemmi
    written = os.path.join(OUT, "sucrose_written.cif")
    if os.path.exists(written):
        with open(written[:-4] + "_reference.txt", "w") as f:
            f.write("\n".join(reference(written)) + "\n")
    # the mmCIF is cut to its header and the first atom sites: the reader must find no atoms in it
    with open(os.path.join(data, MMCIF[1])) as f:
        lines = f.readlines()
    end = next(i for i, l in enumerate(lines) if l.startswith("ATOM")) + 30
    with open(os.path.join(OUT, MMCIF[0]), "w") as f:
        f.writelines(lines[:end] + ["#\n"])


if __name__ == "__main__":
    main()
