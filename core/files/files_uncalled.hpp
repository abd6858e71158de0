// Structure-file operations that the core offers but does not call yet, in one place:
// each says what it is for. A routine moves to its subject's module when a caller arrives.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/base/error_status.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/blocks/reflection_record.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// Entries of the structure-file doors that the viewer side will call and nothing in the core
// calls yet: the import of a file by its extension alone, and the summary of a model (cell, space
// group, content, volume per atom, R factor) with its listings, and a check of the bond orders.

// The import of a file typed by its extension (cell rule false); status 1 without opening or
// printing anything for a name whose extension has no type, the caller's arrays untouched.
void ImportStructureByExtension(std::string_view name, AtomArray& atoms, BondList& bonds, int& status);

// The reflection records on which the summary's R factor is computed, built from the working
// reflection list the first time they are needed.
extern ReflectionRecordList SummaryReflections;
void ResetModelSummaryState();

struct ModelSummaryRecord {
  int speciesCount = 0;
  FixedArray<int, kSpeciesTableSize> atomicNumbers;
  FixedArray<int, kSpeciesTableSize> speciesCounts;  // atoms of each species in the cell
  FixedArray<float, 6> cell;
  std::string symbol = std::string(16, ' ');
  float volume = 0.0f;         // A^3
  float volumePerAtom = 0.0f;  // A^3 per non-hydrogen atom
  float rFactor = 0.0f;        // percent; 0 without atoms or reflections
  int centrosymmetric = 0;
  int operatorCount = 0;       // operators held in the current SPACEG_TYPE
};

// Fields 1 to 5, centrosymmetric and operator count always; volume, volume per atom and R factor
// only when full is 1.
ModelSummaryRecord ComputeModelSummary(const AtomArray& atoms, int full);
// The summary lines of the record on unit (name and cell of the run).
void WriteModelSummary(const ModelSummaryRecord& summary, int unit);

// Listing modes of PrintModelSummary.
namespace summary_mode {
constexpr int kSummary = 1;
constexpr int kEquivalentPositions = 2;
constexpr int kBonds = 3;
constexpr int kAngles = 4;
constexpr int kTorsions = 5;
constexpr int kNothing = 6;
constexpr int kExtraBonds = 7;
}  // namespace summary_mode

// Writes the listing of the mode to the named file (replaced); nothing when it cannot be opened.
// selected and the equivalent positions serve the mode that lists positions; extraBonds mode 7.
void PrintModelSummary(std::string_view name, int mode, std::span<const int> selected, const AtomArray& atoms,
                       const BondList& bonds, const BondList* extraBonds = nullptr);

// A check of the bond-order assignment against bonds whose orders are known: each bond whose
// order the assignment gives otherwise is written to "result_bond.txt" and to standard error;
// "No errors in the bond order!" when none differs. Nothing when the file cannot be opened.
void CheckBondOrderAssignment(const AtomArray& atoms, const BondList& bonds);

// Entries of the fractional-coordinate files that no code of the program calls.

// ReadFracFile on a file given by name, for callers that hold no open unit: the file is opened,
// read and closed. A file that cannot be opened gives "Cannot open: <name>" followed by a line
// feed, " Message: " and the system's reason.
void ReadFracFile(std::string_view name, AtomArray& atoms, bool& bGiven, bool& occupancyGiven, ERROR_TYPE& error);

// Small idealised fragments added to a structure model by the viewer's model building: a
// tetrahedron, an octahedron or a square plane around a centre, or isolated atoms at random
// positions, completed as an import completes its atoms. The viewer's model-building dialog will
// call it; nothing in the core does.

// Fragment kinds.
namespace fragment_kind {
constexpr int kTetrahedron = 1;
constexpr int kOctahedron = 2;
constexpr int kSquarePlane = 3;
constexpr int kIsolatedAtoms = 4;
}  // namespace fragment_kind

// Fragment modes.
constexpr int kFragmentReplace = 0;
constexpr int kFragmentAdd = 1;

// Builds the fragment in the model. centre: the index of an existing atom at the centre, 0 for a
// new centre atom at a random position (polyhedra). first: the species of the centre (polyhedra)
// or of the isolated atoms; second: the species of the vertices, or the number of isolated
// atoms. A species is a species number of the cell content or the negated atomic number of an
// element that then joins the cell content. mode kFragmentAdd appends the fragment and its
// centre-vertex bonds; kFragmentReplace makes the fragment the whole model. distance: centre to
// vertex, Angstrom.
void BuildFragmentInModel(AtomArray& atoms, BondList& bonds, int kind, int centre, int first, int second, int mode,
                          float distance);

// Structure-factor entries that no procedure calls yet.

// The isotropic summation without the centrosymmetric shortcut: the general sum, whose phases a
// test of the shortcut compares with.
void StructureFactorsIsotropic(ReflectionRecordList& records, const AtomArray& atoms);

// Structure factors of the run's own data: records from the working reflection list, then the
// summation over atoms (absent: the working atom list) without the atoms that have no species.
// With none left the records keep what the working list gave them.
void WorkingListStructureFactors(ReflectionRecordList& records, const AtomArray* atoms = nullptr);

// Services of the structure-file layer that the viewer's model building and editing will call;
// nothing calls them yet.

namespace structure_file_types {

// Expected single-bond length of a pair for the model-building dialog. Each argument is a
// species number of the cell content (1 or more) or a negated atomic number. The centre of the
// pair's single-bond interval, or 1.4 A when the table has no interval for the pair.
float ExpectedBondLength(int kind1, int kind2);

// Viewer model 1 is the run's own model: after a change of it the working atom list is reloaded
// from it. Other model numbers leave the working list alone.
void SyncWorkingAtoms(const AtomArray& atoms, const BondList& bonds, int model);

}  // namespace structure_file_types

}  // namespace ket
