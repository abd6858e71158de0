#!/usr/bin/python3
"""Writes sucrose.cif: the published sucrose CIF cut to its model, the same cut as the structure-file
test fixtures (embedded .res and .hkl text fields and reflection loops left out).
Run with /usr/bin/python3 from this folder; the shared data folder is the first argument
(default /work/shared/data).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data"))
from make_cif_fixtures import cut_model  # noqa: E402

data = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data"
with open(os.path.join(data, "sucrose_p21", "DK_Zucker2_0m.cif"), encoding="utf-8", errors="replace") as f:
    lines = f.read().splitlines(keepends=True)
with open("sucrose.cif", "w", encoding="utf-8") as f:
    f.writelines(cut_model(lines))
