#include "core/output/run_structure_loading.hpp"

#include "core/base/error_status.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/structure_import.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/working_atoms.hpp"

namespace ket {

namespace {

// The working model's bonds: AtomBondList holds the count, then atom, atom, code per bond.
BondList WorkingBonds() {
  BondList bonds;
  const int n = AtomBondList.allocated() && AtomBondList.size() > 0 ? AtomBondList(1) : 0;
  if (n <= 0 || 3 * n + 1 > AtomBondList.size()) return bonds;
  bonds.allocate(n);
  for (int k = 1; k <= n; ++k) {
    bonds(k).atom1 = AtomBondList(3 * k - 1);
    bonds(k).atom2 = AtomBondList(3 * k);
    bonds(k).order = AtomBondList(3 * k + 1);
  }
  return bonds;
}

}  // namespace

void LoadStructureFileForRun(std::string_view name, int& status, int mode) {
  status = 0;
  const int type = FileTypeFromExtension(name);
  if (type == kFileTypeUnknown) {
    ERROR_TYPE error;
    SetErrorStatus(error, "File:" + TrimmedText(name) + "\nUnrecognized file type");
    ReportErrorStatus(error);
    status = -1;
    return;
  }
  AtomArray atoms;
  BondList bonds;
  if (mode == kLoadAppendStructure) {
    StoreAtomsInModel(atoms);
    bonds = WorkingBonds();
    ImportAndAppendStructure(name, atoms, bonds, status);
    if (status == 0) MakeLabelsUnique(atoms);
  } else {
    ImportStructureFile(name, type, atoms, bonds, false, status);
  }
  // Without the main window there is no viewer to show the model in; the run works on it alone.
  if (status == 0) LoadAtomsFromModel(atoms, &bonds);
}

}  // namespace ket
