# Writes wide_105_columns.mtz: P 1, cell 10 10 10 90 90 90, columns H K L and C1..C102 (type F),
# two rows (1 0 0 and 0 1 0) whose column Ci holds i. Run with /usr/bin/python3 (gemmi).
import gemmi
import numpy as np

mtz = gemmi.Mtz(with_base=True)
mtz.spacegroup = gemmi.SpaceGroup('P 1')
mtz.set_cell_for_all(gemmi.UnitCell(10, 10, 10, 90, 90, 90))
mtz.add_dataset('d')
for i in range(102):
    mtz.add_column('C%d' % (i + 1), 'F')
rows = np.zeros((2, 105), dtype=np.float32)
rows[0, :3] = [1, 0, 0]
rows[1, :3] = [0, 1, 0]
rows[:, 3:] = np.arange(102) + 1
mtz.set_data(rows)
mtz.write_to_file('wide_105_columns.mtz')
