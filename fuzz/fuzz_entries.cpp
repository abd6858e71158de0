#include "fuzz/fuzz_entries.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/start_records.hpp"
#include "core/blocks/histogram_arrays.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/data_job.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/files/cif_tags.hpp"
#include "core/maps/map_grids.hpp"
#include "core/model/bond_table.hpp"
#include "core/output/run_structure_loading.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "core/run/run_state_init.hpp"

namespace ket::fuzz {

namespace {

namespace fs = std::filesystem;

fs::path Scratch;

// The data sub-directives of the bundled CsSnCl3 example: a small cubic cell, so that one input
// runs the whole data job in milliseconds.
constexpr std::string_view kCubicDataJob =
    " cell 5.5592 5.5592 5.5592 90 90 90\n"
    " spacegroup P m -3 m\n"
    " content Cs 1 Sn 1 Cl 3\n"
    " wavelength mo\n"
    " fosq\n";

std::string ScratchFile(std::string_view name) { return (Scratch / name).string(); }

void WriteInput(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Every input starts from the state of a fresh run. The run-wide blocks are to get one registered
// reset each; until that table exists, what these entries reach is put back here by hand: the
// units, the parser's job list, the data settings, the MTZ tables, the reflection, map and
// histogram arrays and the loaded-data flags.
void StartInput() {
  CloseAllUnits();
  ResetMtzFiles();
  InitRunStateForGui(1);
  ClearJobList();
  ResetDataDirectiveSettings();
  int release = 2;
  AllocRiflessi(release);
  AllocRiflessiNew(release);
  AllocHistoStuff(release);
  AllocMappa(release);
  LoadedDataStatus = {};
  SymmetryData = SYMMETRY_DATA_TYPE();
  MessageText.clear();
  DirectivePath.clear();
  ReflectionFileName.clear();

  GraphicsEnabled = 0;
  GuiSessionState = 0;
  UnattendedMode = 1;
  OutputUnit = 6;
  WorkFileNames(1) = ScratchFile("fuzz.bin");
  WorkFileNames(14) = ScratchFile("input.ket");
  WorkFileNames(15) = ScratchFile("listing.out");
  // A fresh listing per input: a long fuzzing run must not fill the disk.
  UnitOpenSpec listing;
  listing.status = "replace";
  UnitOpen(6, ScratchFile("listing.out"), listing);
}

// One input through read, from the state of a fresh run; a fatal stop is the run's answer.
void RunInput(const std::function<void()>& read) {
  StartInput();
  try {
    read();
  } catch (const RunStopped&) {
  }
  CloseAllUnits();
}

// Runs the data job whose sub-directives the job list holds at position job.
void SelectJob(int job) {
  JobList.cursor = job;
  JobList.line_total = 0;
  for (int k = 1; k < job; ++k) JobList.line_total += JobList.line_counts(k);
}

// The run's tables and installation files, on top of the state of a fresh process, as the main
// program sets them up.
void PrepareRunTables() {
  ProgramName = "Ketora";
  GraphicsEnabled = 0;
  GuiSessionState = 0;
  WorkPaths.config_dir = Scratch.string();
  InitCIFTagTable();
  InitRunState();
  StartInput();
  InstallDirectory = std::string(KET_FILES_DIR) + "/";
  int status = 0;
  CheckInstallation(status);
  XenFilePath = InstallationConfigPath;
  ReadElementTable(InstallationConfigPath);
  FillBondLengthTable();
  CloseAllUnits();
}

}  // namespace

void PrepareFuzzRun(const std::string& scratch_directory) {
  Scratch = scratch_directory;
  fs::create_directories(Scratch);
  PrepareRunTables();
}

void RunDirectiveInput(const std::uint8_t* data, std::size_t size) {
  RunInput([&] {
    const std::string path = ScratchFile("input.ket");
    WriteInput(path, Bytes(data, size));
    int status = 0;
    ParseDirectiveFile(path, status);
    for (int job = 1; status >= 0 && job <= JobList.count; ++job) {
      if (JobList.codes(job) != job_code::kData) continue;
      SelectJob(job);
      std::string format, model_file;
      int unique = 0, calc_model = 0, refmac = 0, unknown = 0, sf_files = 0;
      CheckDataDirectives(format, unique, status, model_file, calc_model, refmac, unknown, sf_files);
    }
  });
}

void RunReflectionInput(const std::uint8_t* data, std::size_t size) {
  RunInput([&] {
    const std::string_view input = Bytes(data, size);
    const std::size_t end_of_first = input.find('\n');
    const std::string hkl = ScratchFile("input.hkl");
    WriteInput(hkl, end_of_first == std::string_view::npos ? std::string_view() : input.substr(end_of_first + 1));
    const std::string ket = ScratchFile("input.ket");
    WriteInput(ket, "%data\n" + std::string(kCubicDataJob) + " reflections " + hkl + "\n " +
                        std::string(input.substr(0, end_of_first)) + "\n%end\n");
    int status = 0;
    ParseDirectiveFile(ket, status);
    if (status >= 0 && JobList.count >= 1 && JobList.codes(1) == job_code::kData) {
      SelectJob(1);
      ReadDataJob(status);
    }
  });
}

void RunMtzInput(const std::uint8_t* data, std::size_t size) {
  RunInput([&] {
    const std::string path = ScratchFile("input.mtz");
    WriteInput(path, Bytes(data, size));
    // The opening checks the file before the library reads it, as in the data job.
    MtzFileColumns.FileName = path;
    CellRecord cell;
    int cell_known = 0, symmetry_known = 0, status = 0;
    OpenMTZInput(1, cell, cell_known, symmetry_known, status);
    if (status == 0) OpenMTZInput(2, cell, cell_known, symmetry_known, status);
    if (status == 0) {
      int missing = 0, h = 0, k = 0, l = 0;
      bool end = false;
      while (!end) ReadMTZReflection(missing, h, k, l, end);
    }
    OpenMTZInput(3, cell, cell_known, symmetry_known, status);
  });
}

void RunStructureInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<std::string_view, 9> kExtensions = {"cif", "pdb", "res", "fra", "xyz",
                                                                   "zmt", "mol", "mol2", "mop"};
  const std::string_view input = Bytes(data, size);
  const std::size_t end_of_first = input.find('\n');
  if (end_of_first == std::string_view::npos) return;
  const std::string_view extension = input.substr(0, end_of_first);
  if (std::find(kExtensions.begin(), kExtensions.end(), extension) == kExtensions.end()) return;
  // An import reaches the model, bond, species and symmetry blocks, so every block goes back to
  // its start, and the run's tables are read again on top.
  ResetRunState();
  PrepareRunTables();
  RunInput([&] {
    const std::string path = ScratchFile("input." + std::string(extension));
    WriteInput(path, input.substr(end_of_first + 1));
    int status = 0;
    LoadStructureFileForRun(path, status, kLoadNewStructure);
  });
}

}  // namespace ket::fuzz
