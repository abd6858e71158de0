#include "core/data/reflections/data_job_middle.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/io/io_units.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_report.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_summary.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/shell_statistics.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/progress_reports.hpp"

namespace ket {

void ReloadWorkingReflections(int& unique) {
  LoadReflectionsFromWorkFile(unique);
  LoadedDataStatus(data_flag::kReflections) = kReflectionsLoaded;
  ChooseFFTGrid();
  nreflDim = nrefltot;
  AllocRiflessi(kAllocate);
}

namespace {

std::string Symbol16(std::string text) {
  text.resize(16, ' ');
  return text;
}

// The search over the reflections read without symmetry, then the choice of the group; the
// chosen (or, after a check, the given) symbol is set up for the reading that follows.
void SearchSpaceGroup(std::string& format, int& read_count, int& unique, int& status) {
  MessageText = SpaceGroupMode >= 0 ? "Search for Space Group" : "Check reflections distribution";
  SetRunStatus(1, MessageText);
  if (SpaceGroupGiven == 0) {
    // Without a symbol no group is set up, and the reading keeps only the first operator: make
    // it the identity, so that the search reads the indices as they are.
    SymmetryData.SpaceGroupSymbol = Symbol16("p 1");
    int setup_status = 0;
    SetupSpaceGroup(setup_status);
  }
  SpaceGroupSymbolCopy = Symbol16(SymmetryData.SpaceGroupSymbol);
  ReadReflectionsForSpaceGroup(format, read_count, status, unique, 0);
  if (status < 0) return;
  CheckSearchReflectionCount(read_count, status);
  if (status < 0) return;
  SpaceGroupSymbolCopy = Symbol16(SymmetryData.SpaceGroupSymbol);

  ReloadWorkingReflections(unique);
  DetermineSpaceGroup();
  AllocRiflessi(kRelease);

  if (SpaceGroupMode >= 0 || SpaceGroupScan != 0) {
    int laue_choice = 0;
    ChooseSpaceGroup(laue_choice, status);
    if (status < 0) return;
  }
  if (SpaceGroupScan != 0) return;
  SymmetryData.SpaceGroupSymbol = SpaceGroupSymbolCopy;
  int setup_status = 0;
  SetupSpaceGroup(setup_status);
}

// Reading and merging, the cell content (after the reading for electron data, whose scattering
// depends on the data), the strong reflections for phasing and the statistics by shell.
void ReadDataAndCountStrong(std::string& format, int& read_count, int& unique, int& status) {
  if (NoSpaceGroupFlag == 1 && ContentFromDirective == 0) {
    for (int k = 1; k <= SpeciesCount; ++k)
      SpeciesCellCount(k) = static_cast<int>(static_cast<float>(SpeciesCellCount(k)) * ContentScale);
    int species_status = 0;
    LoadSpeciesScatteringData(CurrentDataSet, species_status);
    LoadSpeciesRecord();
  }
  NoSpaceGroupFlag = 0;
  if (RadiationKind != 2) {
    PrintSpaceGroupReport(OutputUnit);
    ProcessCellContent(unique, status);
  }
  ReadAndMergeReflections(format, read_count, status, unique);
  if (status < 0) return;
  if (RadiationKind == 2) {
    PrintSpaceGroupReport(OutputUnit);
    ProcessCellContent(unique, status);
  }
  const int n = PhasingReflectionCountFor(AsymmetricUnitAtoms, SymmetryData.OperatorCount, HighResolutionLimit);
  nstr = n;
  PhasingReflectionCountSaved = n;
  DefaultStrongCount = n;
  if (StructureType > 3) PhasingReflectionCountLarge = std::min(4000, static_cast<int>(0.8f * static_cast<float>(n)));
  const float dmin = 0.5f / std::sqrt(RhoMax);
  if (GenerateUnobservedSetting < 0) {
    ReflectionShellStatistics(0, DataDMin, dmin);
    PrintReflectionInputSummary(0);
  } else {
    for (int mode = 1; mode <= 2; ++mode) {
      ReflectionShellStatistics(mode, DataDMin, dmin);
      PrintReflectionInputSummary(mode);
    }
  }
}

}  // namespace

void DataJobMiddleSection(std::string& format, int& read_count, int& unique, int& status) {
  const bool content = LoadedDataStatus(data_flag::kCellContent) != 0;
  if (SpaceGroupMode >= 0) CheckDistribution = 1;
  const bool search = CheckDistribution == 1;
  if (search && !content) {
    ShowDataError("Unit cell content is mandatory if Space Group Symbol has not been supplied.", status);
    return;
  }
  if (search && DataKind == 0 && CalculatedDataSwitch == 0) {
    SearchSpaceGroup(format, read_count, unique, status);
    if (status < 0 || SpaceGroupScan != 0) return;
  }
  ReadDataAndCountStrong(format, read_count, unique, status);
}

void DetermineSpaceGroupJob(std::string& format, int& read_count, int& unique,
                            [[maybe_unused]] const std::string& model_file, [[maybe_unused]] int calc_model,
                            [[maybe_unused]] int refmac, int& status) {
  // Anomalous data go to their own section, which this version does not have; the directive
  // check refuses them before any window action gets here.
  if (DataKind == 1) {
    ShowDataError(" Anomalous data are not available in this version.", status);
    return;
  }
  DataJobMiddleSection(format, read_count, unique, status);
}

}  // namespace ket
