// KanuModel: whole structure models kept apart from the working atom list, one per slot of
// StoredModels: models read from files, the search models and placed copies of molecular
// replacement, and trial solutions. A slot holds its atoms (for one or more copies of a
// molecule), its own species table, its trial number, R value and view rotation; five overall
// refinement parameters per model live in the per-model arrays. CurrentModel names the slot that
// the archive and the model edits work on.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Room for models: ModelCopyCount has one entry per slot up to this number.
constexpr int kMaxStoredModels = 20;
// Species of one model's own species table.
constexpr int kModelSpeciesCount = 18;

// Slots of the module, read when it is allocated.
extern int ModelCapacity;
// The slot (from 1) the archive and the edits work on.
extern int CurrentModel;
// Copies (molecules) kept per atom of each model; 1 for every model but search models. A slot is
// allocated with at least one copy whatever this holds.
extern FixedArray<int, kMaxStoredModels> ModelCopyCount;

// Per-model arrays (extent ModelCapacity); the allocated state of ModelAtomCount stands for them.
extern Array<int> ModelAtomCount;   // atoms of the model, and the atom extent of a new slot
extern Array<float> ModelScale;     // -1.0 at allocation
extern Array<float> ModelOverallB;  // 3.0 at allocation
extern Array<float> ModelExtinction;
extern Array<float> ModelPolarity;
extern Array<float> ModelTwinning;
extern Array<float, 2> ModelOverallEsd;  // (5, ModelCapacity): s.u. of the five values above

// One slot: nat atoms, ncp copies. Per-copy fields have the copy as their last index.
struct StoredModel {
  Array<float, 3> AtomParameters;   // (5, nat, ncp): x, y, z, 10000 Z, site occupancy
  Array<float, 3> AuxCoordinates;   // (3, nat, ncp): second coordinate triple
  Array<float, 3> OrthoCoordinates;  // (3, nat, ncp): orthogonal Angstrom as read
  Array<int, 2> AtomCode;           // (nat, ncp): species x 10000 + serial (or residue number)
  Array<int> ElementSerial;         // nat
  Array<float, 2> IsoB;             // (nat, ncp)
  Array<float, 3> AnisoB;           // (6, nat, ncp): b11 b12 b13 b22 b23 b33
  Array<float, 2> SpeciesA;         // (4, 18)
  Array<float, 2> SpeciesB;         // (4, 18)
  Array<float> SpeciesC;            // 18
  Array<float, 2> SpeciesDispersion;  // (18, 2): f', f''
  Array<int> SpeciesAtomicNumber;   // 18
  Array<int> SpeciesCellCount;      // 18
  Array<int> SpeciesSymbolCode;     // 18: the symbol's four characters as one integer
  Array<int> AtomStyle;             // nat: drawing style
  Array<std::string, 2> AtomName;   // (nat, ncp): 4 characters
  Array<std::string, 2> ResidueName;  // (nat, ncp): 4 characters; blank for a hetero atom
  Array<char, 2> AltLocation;       // (nat, ncp)
  Array<std::string> AtomLabel;     // nat: 16 characters
  Array<char, 2> ChainId;           // (nat, ncp)
  Array<char, 2> SecondaryMark;     // (nat, ncp): helix or sheet mark, "W" for water
  Array<char, 2> InsertionCode;     // (nat, ncp)
  Array<int, 2> ResidueNumber;      // (nat, ncp)
  Array<int> CopyMark;              // ncp
  Array<int, 2> DisplacementKind;   // (nat, ncp): 1 anisotropic, 2 isotropic
  int SpeciesCount = 0;
  int ResidueNumbering = 0;  // 1 when residue numbers of the file are kept
  int TrialNumber = 0;
  float RFactor = 0.0f;      // 9999 means none
  FixedArray<float, 3, 3> ViewRotation;
  Array<int> SiteComponents;        // nat
  Array<float, 2> ComponentShare;   // (4, nat): 10 x species index + partial occupancy
  Array<float, 3> CoordinateEsd;    // (3, nat, ncp)
  Array<float> OccupancyEsd;        // nat
  Array<float, 2> ComponentValue;   // (4, nat): s.u. of each partial occupancy
  Array<float, 2> IsoBEsd;          // (nat, ncp)
  Array<float, 3> AnisoBEsd;        // (6, nat, ncp)
  Array<int> HydrogenParent;        // nat
  Array<int, 2> RecordKind;         // (nat, ncp): -1 undecided, 0 ATOM, 1 HETATM
  Array<std::string, 2> ElementSymbol;  // (nat, ncp): 4 characters
};

struct StoredModelOrder {
  Array<int> AtomOrder;      // nat: atom number shown at each list position
  Array<int> AtomOrderMark;  // nat
};

extern Array<StoredModel> StoredModels;
extern Array<StoredModelOrder> StoredModelOrders;

// Mode 0 allocates the module (the per-model arrays and empty slots); mode 1 the arrays of slot
// CurrentModel ("KanuModel Allocation-sequence Error" before mode 0, "KanuModel Allocation
// Error" when they cannot be had); any other mode releases everything ("KanuModel DeAllocation
// Error").
void AllocKanuModel(int mode);
// No stored models: the per-model arrays and every slot released, the capacity, the current
// model and the copy counts back to their definitions.
void ResetKanuModel();
// What mode 0 does.
void AllocKanuModelWork();
// Allocates and initialises the arrays of the slot unless they exist (then status 0). The slot
// is sized with its ModelAtomCount and ModelCopyCount (at least one copy). status is 0, or the
// number of arrays that could not be had (nothing initialised); a slot outside the module gives 1.
void AllocKanuModelArrays(int slot, int& status);
// Releases the slot's arrays; status counts the arrays that were not allocated or failed.
void FreeStoredModelRecord(int& slot, int& status);

// Copies every per-atom field of atom from_atom, copy from_copy, of one slot into atom to_atom,
// copy to_copy, of another (or the same) slot: the per-copy fields between the two copies, the
// fields without a copy extent between the two atoms.
void CopyStoredAtom(const StoredModel& from, int from_copy, int from_atom, StoredModel& to, int to_copy,
                    int to_atom);
// Gives atom i of every copy of a slot the values of a new slot (zero, blank, record kind -1).
void ClearStoredAtom(StoredModel& model, StoredModelOrder& order, int atom);
// Removes the atoms whose mask entry is 1 from every copy of the slot, moving each later atom
// down with all of its fields, and lowers ModelAtomCount by the number removed. Atoms beyond the
// mask or the count are kept.
void RemoveStoredAtoms(int slot, const Array<int>& mask);
// Makes room for nat atoms in an allocated slot, keeping its atoms, species table and run values;
// ModelAtomCount of the slot keeps its value.
void ResizeStoredModel(int slot, int nat);

// True when slot names a slot of the module whose arrays exist.
bool StoredModelAllocated(int slot);
// Atom extent (nat) of an allocated slot.
int StoredModelAtomExtent(int slot);
// Copy extent (ncp) of a new slot: its ModelCopyCount, at least 1.
int StoredModelCopyExtent(int slot);

}  // namespace ket
