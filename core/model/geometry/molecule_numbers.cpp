#include "core/model/geometry/molecule_numbers.hpp"

#include <cstdlib>

#include "core/base/run_state_reset.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/molcom.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"

namespace ket {

Array<int> MoleculeCodes;
int MoleculeTotal = 0;
Array<int> MoleculeAtomCounts;

namespace {

const StartValue kStartValues[] = {MoleculeCodes, MoleculeTotal, MoleculeAtomCounts};

constexpr int kSpeciesUnit = 10000;

int SourceOf(int i, int n) {
  const int s = SourceAtom.allocated() && i <= SourceAtom.size() ? std::abs(SourceAtom(i)) : 0;
  return s >= 1 && s <= n ? s : i;
}

int MoleculeOf(int i) { return std::abs(MoleculeCodes(i)) % kSpeciesUnit; }

void SetMolecule(int i, int m) {
  MoleculeCodes(i) = MoleculeCodes(i) < 0 ? MoleculeCodes(i) - m : MoleculeCodes(i) + m;
}

// The atoms of bond k, or false for an entry that joins nothing.
bool BondAtoms(int k, int n, int& a, int& b) {
  a = WorkingBondList(3 * k - 1);
  b = WorkingBondList(3 * k);
  return WorkingBondList(3 * k + 1) >= 0 && a >= 1 && a <= n && b >= 1 && b <= n && MoleculeCodes(a) != 0 &&
         MoleculeCodes(b) != 0;
}

// Spreads molecule m over the bonds until a pass adds no atom.
void GrowMolecule(int m, int bonds, int n) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (int k = 1; k <= bonds; ++k) {
      int a = 0;
      int b = 0;
      if (!BondAtoms(k, n, a, b)) continue;
      if (MoleculeOf(a) == m && MoleculeOf(b) == 0) {
        SetMolecule(b, m);
        changed = true;
      } else if (MoleculeOf(b) == m && MoleculeOf(a) == 0) {
        SetMolecule(a, m);
        changed = true;
      }
    }
  }
}

// The atom that starts molecule 1: the first atom of the bond list with a species.
int FirstBondedAtom(int bonds, int n) {
  for (int k = 1; k <= bonds; ++k) {
    for (int a : {WorkingBondList(3 * k - 1), WorkingBondList(3 * k)}) {
      if (WorkingBondList(3 * k + 1) >= 0 && a >= 1 && a <= n && MoleculeCodes(a) != 0) return a;
    }
  }
  return 0;
}

// The atom of lowest number with a species and no molecule, 0 when none is left.
int FirstUnnumberedAtom(int n) {
  for (int i = 1; i <= n; ++i) {
    if (MoleculeCodes(i) != 0 && MoleculeOf(i) == 0) return i;
  }
  return 0;
}

}  // namespace

void AssignMoleculeNumbers() {
  const int n = WorkingAtomCount;
  MoleculeCodes = Array<int>(n);
  for (int i = 1; i <= n; ++i) MoleculeCodes(i) = AtomSpeciesCode(SourceOf(i, n)) / kSpeciesUnit * kSpeciesUnit;
  const int stored = WorkingBondList.allocated() && WorkingBondList.size() >= 1 ? WorkingBondList(1) : 0;
  const int bonds = std::min(stored, static_cast<int>((WorkingBondList.size() - 1) / 3));

  int m = 0;
  if (bonds <= 0) {
    for (int i = 1; i <= n; ++i) SetMolecule(i, i);
    m = n;
  } else {
    int start = FirstBondedAtom(bonds, n);
    if (start == 0) start = FirstUnnumberedAtom(n);
    while (start > 0) {
      SetMolecule(start, ++m);
      GrowMolecule(m, bonds, n);
      start = FirstUnnumberedAtom(n);
    }
  }
  MoleculeTotal = m;
  MoleculeAtomCounts = Array<int>(m);
  for (int i = 1; i <= m; ++i) MoleculeAtomCounts(i) = 0;
  for (int i = 1; i <= n; ++i) {
    const int molecule = MoleculeCodes(i) % kSpeciesUnit;
    if (molecule > 0) ++MoleculeAtomCounts(molecule);
  }
}

void ResetMoleculeNumbers() { RestoreStartValues(kStartValues); }

}  // namespace ket
