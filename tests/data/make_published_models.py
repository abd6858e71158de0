#!/usr/bin/python3
"""Cuts small text fixtures from published small-molecule CIFs: the cell, the space group and its
operators, the atom table and the bonds that the authors list at identity symmetry. The fixtures
are the reference for the tests that read real models (bond search, site symmetry).

Run from this folder: python3 make_published_models.py [DATA_DIR]
DATA_DIR holds the data sets (default /work/shared/data); output goes to published_models/.
The file format is described in published_models/README.md."""
import hashlib
import os
import sys

import gemmi

# (fixture name, data-set folder, CIF file)
MODELS = [
    ("sucrose_p21", "sucrose_p21", "DK_Zucker2_0m.cif"),
    ("sh2185_p212121", "sh2185_p212121", "SH2185_Cu.cif"),
    ("phos_p31c", "phos_p31c", "sad-final.cif"),
    ("alga_p21c", "alga_p21c", "p21c.cif"),
]


def split_su(text):
    """'0.36906(4)' -> ('0.36906', '0.00004'); a value without s.u. gets s.u. '0'."""
    if "(" not in text:
        return text, "0"
    value, su = text.rstrip(")").split("(")
    decimals = len(value.split(".")[1]) if "." in value else 0
    return value, f"{int(su) * 10.0 ** -decimals:.{decimals}f}"


def plain(text):
    return split_su(text)[0]


def group_number(text):
    return "0" if text in (".", "?") else text


def identity_symmetry(code):
    return code in (".", "?", "1_555", "1")


def cut(data_dir, name, folder, filename):
    path = os.path.join(data_dir, folder, filename)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
    block = gemmi.cif.read(path).sole_block()

    cell_tags = ["length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"]
    cell = [split_su(block.find_value("_cell_" + t)) for t in cell_tags]
    number = int(block.find_value("_space_group_IT_number"))
    hall = gemmi.cif.as_string(block.find_value("_space_group_name_Hall"))
    group = gemmi.find_spacegroup_by_ops(gemmi.symops_from_hall(hall))
    operators = [gemmi.cif.as_string(v) for v in block.find_values("_space_group_symop_operation_xyz")]

    atoms = block.find("_atom_site_", ["label", "type_symbol", "fract_x", "fract_y", "fract_z",
                                       "U_iso_or_equiv", "adp_type", "occupancy", "disorder_group"])
    aniso = {}
    for row in block.find("_atom_site_aniso_", ["label", "U_11", "U_22", "U_33", "U_12", "U_13", "U_23"]):
        aniso[row[0]] = [plain(v) for v in list(row)[1:]]
    bonds = block.find("_geom_bond_", ["atom_site_label_1", "atom_site_label_2", "distance",
                                       "site_symmetry_2"])

    lines = [
        f"# {name}: cut from {folder}/{filename} (sha256 {digest}...), block {block.name}",
        "cell " + " ".join(v for v, _ in cell),
        "cell_su " + " ".join(s for _, s in cell),
        f"spacegroup {number} {group.hm}",
        f"hall {hall}",
    ]
    lines += [f"symop {op.replace(' ', '')}" for op in operators]
    lines.append(f"atoms {len(atoms)}")
    for row in atoms:
        label, element = row[0], row[1]
        xyz = [split_su(row[i]) for i in (2, 3, 4)]
        u = aniso.get(label, ["0"] * 6)
        lines.append(" ".join([label, element] + [f"{v} {s}" for v, s in xyz]
                              + [plain(row[5]), row[6], plain(row[7]), group_number(row[8])] + u))
    identity = [row for row in bonds if identity_symmetry(row[3])]
    lines.append(f"bonds {len(identity)}")
    for row in identity:
        distance, su = split_su(row[2])
        lines.append(f"{row[0]} {row[1]} {distance} {su}")
    return "\n".join(lines) + "\n"


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data"
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "published_models")
    os.makedirs(out_dir, exist_ok=True)
    for name, folder, filename in MODELS:
        with open(os.path.join(out_dir, name + ".txt"), "w") as f:
            f.write(cut(data_dir, name, folder, filename))


if __name__ == "__main__":
    main()
