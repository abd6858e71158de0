# Copies the reflections of an MTZ file whose resolution d is at least DMIN Angstrom, with every
# column, dataset, cell and the space group unchanged. Run with /usr/bin/python3 (gemmi):
#   cut_mtz.py IN OUT DMIN
import sys

import gemmi
import numpy as np

source, target, dmin = sys.argv[1], sys.argv[2], float(sys.argv[3])
mtz = gemmi.read_mtz_file(source)
data = np.array(mtz, copy=False)
keep = mtz.make_d_array() >= dmin
mtz.set_data(data[keep])
mtz.history = list(mtz.history) + ['cut to d >= %g A' % dmin]
mtz.write_to_file(target)
