// Entries of the structure-file doors that the viewer side will call and nothing in the core
// calls yet: the import of a file by its extension alone, and the summary of a model (cell, space
// group, content, volume per atom, R factor) with its listings, and a check of the bond orders.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/blocks/reflection_record.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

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

}  // namespace ket
