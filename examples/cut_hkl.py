#!/usr/bin/env python3
"""Copies the reflection lines of a SHELX HKLF 4 file whose resolution d is at least DMIN Angstrom,
unchanged and in their order, then the 0 0 0 line. Lines after the 0 0 0 line are dropped.

  cut_hkl.py IN OUT DMIN a b c alpha beta gamma [--every N]

With --every N only every N-th of those lines is kept (the first, then each N-th after it), which
thins a highly redundant unmerged data set while leaving its resolution range and most unique
reflections in place."""
import math
import sys


def reciprocal_metric(a, b, c, al, be, ga):
    al, be, ga = (math.radians(x) for x in (al, be, ga))
    ca, cb, cg = math.cos(al), math.cos(be), math.cos(ga)
    sa, sb, sg = math.sin(al), math.sin(be), math.sin(ga)
    v = a * b * c * math.sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg)
    ast, bst, cst = b * c * sa / v, a * c * sb / v, a * b * sg / v
    cas = (cb * cg - ca) / (sb * sg)
    cbs = (ca * cg - cb) / (sa * sg)
    cgs = (ca * cb - cg) / (sa * sb)
    return ast, bst, cst, cas, cbs, cgs


def main():
    args = sys.argv[1:]
    every = None
    if "--every" in args:
        i = args.index("--every")
        every = int(args[i + 1])
        del args[i:i + 2]
    src, dst, dmin = args[0], args[1], float(args[2])
    ast, bst, cst, cas, cbs, cgs = reciprocal_metric(*(float(x) for x in args[3:9]))
    kept = 0
    seen = 0
    with open(src) as fin, open(dst, "w") as fout:
        for line in fin:
            h, k, l = int(line[0:4]), int(line[4:8]), int(line[8:12])
            if h == 0 and k == 0 and l == 0:
                fout.write(line)
                break
            s2 = (h * h * ast * ast + k * k * bst * bst + l * l * cst * cst + 2 * k * l * bst * cst * cas +
                  2 * h * l * ast * cst * cbs + 2 * h * k * ast * bst * cgs)
            if s2 <= 0 or 1 / math.sqrt(s2) < dmin:
                continue
            seen += 1
            if every and (seen - 1) % every != 0:
                continue
            fout.write(line)
            kept += 1
    print(f"{dst}: {kept} reflections with d >= {dmin}")


main()
