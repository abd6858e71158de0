// The one door through which a model becomes a structure file: the writer chosen by the file type
// and handed the run's crystal data that its format needs, the ray tracer started on a scene; and
// the summary of a model (cell, space group, content, volume per atom, R factor) with its listings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"
#include "core/blocks/reflection_record.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// The banner that the CIF and MDL writers put into their files.
constexpr std::string_view kExportBanner = "Vellano 15.07";
// The ray tracer started on an exported scene, and its fixed options: render in a window of
// 800 x 600 pixels and pause on the finished picture.
constexpr std::string_view kRayTracerProgram = "povray";

// The reflection records on which the summary's R factor is computed, built from the working
// reflection list the first time they are needed.
extern ReflectionRecordList SummaryReflections;
void ResetStructureExportState();

// Writes the model to the named file: type 1..10, or 0 to take it from the extension. bonds,
// title (a CIF comment), cellEdges (drawn in a scene) and group (CIF and SHELX; else the group of
// the current symbol) are optional. A failure is reported; nothing is returned. A scene is handed
// to the ray tracer, started without a shell and not waited for; a tracer that cannot be started
// is reported.
void ExportStructureFile(std::string_view name, const AtomArray& atoms, const BondList* bonds = nullptr, int type = 0,
                         std::optional<std::string_view> title = std::nullopt,
                         std::optional<bool> cellEdges = std::nullopt, const SPACEG_TYPE* group = nullptr);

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

}  // namespace ket
