# Copies the rows of the first batches of an unmerged MTZ file with d at least DMIN Angstrom, with
# the batch headers of those batches only; columns, datasets, cell and space group unchanged. Run
# with /usr/bin/python3 (gemmi):
#   make_unmerged_mtz.py IN OUT BATCHES DMIN
import sys

import gemmi
import numpy as np

source, target, batches, dmin = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
mtz = gemmi.read_mtz_file(source)
data = np.array(mtz, copy=False)
batch = data[:, mtz.column_labels().index('BATCH')]
keep = (batch <= batches) & (mtz.make_d_array() >= dmin)
mtz.set_data(data[keep])
del mtz.batches[batches:]
mtz.history = list(mtz.history) + ['first %d batches, d >= %g A' % (batches, dmin)]
mtz.write_to_file(target)
