# Reference merge statistics of examples/cuoac/cuoac.hkl in C2/c (run with /usr/bin/python3,
# which sees cctbx). Amplitudes and sigmas as the reflection reader forms them: F = sqrt(max(I, 0)),
# sigma(F) = sigma(I)/2 for I < sigma(I), else sigma(I)/(2F); a weak I (< 0.0001) gets sigma(I) 1.0
# unless negative, where the measured sigma(I) is kept; systematic absences are dropped.
# Output used by the merge test: kept 5300, unique 2004, groups of two or more 1579,
# r_int 0.0200021 (cctbx gaussian merge = weights 1/sigma^2).
import math
import sys

from cctbx import crystal, miller
from cctbx.array_family import flex

path = sys.argv[1] if len(sys.argv) > 1 else "examples/cuoac/cuoac.hkl"
indices, amplitudes, sigmas = flex.miller_index(), flex.double(), flex.double()
for line in open(path):
    try:
        h, k, l = int(line[0:4]), int(line[4:8]), int(line[8:12])
    except ValueError:
        break
    if (h, k, l) == (0, 0, 0):
        break
    i, s = float(line[12:20]), float(line[20:28])
    sig = 0.0 if i < 0.0001 else s
    if i < 0:
        sig, i = s, 0.0
    if sig < 0.001:
        sig = 1.0
    f = math.sqrt(i)
    indices.append((h, k, l))
    amplitudes.append(f)
    sigmas.append(sig / 2 if i < sig else (sig / (2 * f) if f > 0 else sig))
symmetry = crystal.symmetry(unit_cell=(13.119483, 8.526043, 13.803187, 90, 116.9028, 90),
                            space_group_symbol="C 1 2/c 1")
data = miller.array(miller.set(symmetry, indices, anomalous_flag=False), data=amplitudes, sigmas=sigmas)
data = data.select(~data.sys_absent_flags().data())
merged = data.merge_equivalents(algorithm="gaussian")
print("kept", data.size(), "unique", merged.array().size(),
      "groups", (merged.redundancies().data() > 1).count(True), "r_int", merged.r_int())
