#!/usr/bin/python3
"""Reads shelx_written_sucrose.res (sucrose as the SHELX writer writes it) and sucrose.res with
cctbx and compares them: same group, cell and atoms (labels cut to four characters, elements,
coordinates to 1e-5, scatterer weights to 1e-5, U_iso or U_eq to 1e-4). Writes the verdict and
the largest differences to shelx_written_check.txt. Run with /usr/bin/python3 from this folder."""
from pathlib import Path

from cctbx import adptbx, xray

HERE = Path(__file__).resolve().parent


def structure(name):
    return xray.structure.from_shelx(file=open(HERE / name))


def u_of(uc, sc):
    return adptbx.u_star_as_u_iso(uc, sc.u_star) if sc.flags.use_u_aniso() else sc.u_iso


def main():
    original = structure("sucrose.res")
    written = structure("shelx_written_sucrose.res")
    problems = []
    if not original.space_group().is_compatible_unit_cell(written.unit_cell()) or \
            original.space_group().type().number() != written.space_group().type().number():
        problems.append("space group")
    if not original.unit_cell().is_similar_to(written.unit_cell(), 1e-5, 1e-3):
        problems.append("cell")
    a, b = original.scatterers(), written.scatterers()
    if a.size() != b.size():
        problems.append(f"atom count {a.size()} != {b.size()}")
    worst = {"site": 0.0, "weight": 0.0, "u": 0.0}
    for sa, sb in zip(a, b):
        if sa.label[:4].upper() != sb.label.upper() or sa.scattering_type != sb.scattering_type:
            problems.append(f"atom {sa.label} / {sb.label}")
        worst["site"] = max(worst["site"], max(abs(x - y) for x, y in zip(sa.site, sb.site)))
        worst["weight"] = max(worst["weight"], abs(sa.weight() - sb.weight()))
        worst["u"] = max(worst["u"], abs(u_of(original.unit_cell(), sa) - u_of(written.unit_cell(), sb)))
    for key, limit in (("site", 1e-5), ("weight", 1e-5), ("u", 1e-4)):
        if worst[key] > limit:
            problems.append(f"{key} differs by {worst[key]:.2e}")
    lines = [f"atoms {b.size()} group {written.space_group_info()}",
             f"largest differences: site {worst['site']:.2e} weight {worst['weight']:.2e} u {worst['u']:.2e}",
             "verdict: " + ("same structure" if not problems else "DIFFERENT: " + "; ".join(problems))]
    (HERE / "shelx_written_check.txt").write_text("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
