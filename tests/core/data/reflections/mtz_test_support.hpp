// Shared set-up of the MTZ tests: installation files, a clean MTZ state, a current space group
// and cell, and an independent read-back of written files with gemmi when it is installed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/cell_metric.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/run/main_program.hpp"
#include "core/run/run_state_init.hpp"
#include "core/base/services/run_values.hpp"

namespace ket::test {

inline const std::string kMtz5e5z = std::string(KET_TEST_DATA) + "/mtz/5e5z.mtz";

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch directory removed with the object.
class ScratchDirectory {
 public:
  ScratchDirectory()
      : path_(std::filesystem::temp_directory_path() /
              ("ket_mtz_" + std::to_string(getpid()) + "_" + std::to_string(++serial_))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int serial_ = 0;
  std::filesystem::path path_;
};

class MtzState {
 public:
  MtzState() : saved_spg_(SpgFilePath), saved_syminfo_(syminfoPath) {
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
    SetSyminfoFileName(std::string(KET_FILES_DIR) + "/syminfo.lib");
    ResetDataDirectiveSettings();
    ResetMtzFiles();
  }
  ~MtzState() {
    ResetMtzFiles();
    ResetDataDirectiveSettings();
    SpgFilePath = saved_spg_;
    SetSyminfoFileName(saved_syminfo_);
  }

 private:
  std::string saved_spg_, saved_syminfo_;
};

// Makes symbol (lower case) the current space group and a, b, c, alpha, beta, gamma the cell.
inline int UseGroupAndCell(const std::string& symbol, std::initializer_list<float> cell) {
  CellRecord record;
  int i = 1;
  for (float v : cell) record(i++) = v;
  SetCellFromRecord(record);
  SymmetryData.SpaceGroupSymbol = symbol;
  SymmetryData.SpaceGroupSymbol.resize(kSpaceGroupSymbolLength, ' ');
  int status = 0;
  SetupSpaceGroup(status);
  return status;
}

// One reflection of the working list.
struct WorkingReflection {
  int h, k, l;
  float f, sigma;
  int reference_phase = 0;
  int phase = 0;
  float fcalc = 0.0f;
  float weight = 0.0f;
  int centric = 1;
};

// Makes the reflections the working list (measured ones, no extended ones).
inline void FillWorkingList(const std::vector<WorkingReflection>& list) {
  nreflDim = static_cast<int>(list.size());
  int release = 0;
  AllocRiflessi(release);
  int mode = 1;
  AllocRiflessi(mode);
  nrefl = nrefltot = static_cast<int>(list.size());
  ExtendedReflectionCount = 0;
  for (int j = 1; j <= nrefl; ++j) {
    const WorkingReflection& r = list[j - 1];
    MillerIndices(1, j) = r.h;
    MillerIndices(2, j) = r.k;
    MillerIndices(3, j) = r.l;
    Fobs(j) = r.f;
    SigmaFobs(j) = r.sigma;
    ReferencePhase(j) = r.reference_phase;
    Phase(j) = r.phase;
    CalcAmplitude(j) = r.fcalc;
    Weight(j) = r.weight;
    CentricCode(j) = r.centric;
  }
}

// Structure and work-file names in dir: base "dir/abc".
inline void UseBaseName(const std::string& base) {
  StructureBaseName = base;
  WorkFileNames(1) = base + ".bin";
}

// Labels and type letters (one per label) of the output columns.
inline void SetOutputColumns(const std::vector<std::string>& labels, const std::string& types) {
  MtzLabelCount = static_cast<int>(labels.size());
  for (int i = 1; i <= MtzLabelCount; ++i) {
    MtzFileColumns.ColumnLabels(i) = labels[i - 1];
    MtzFileColumns.ColumnTypes(i) = types[i - 1];
  }
}

// Writes the rows under those columns in the current group and cell; returns the status.
inline int WriteMtzTable(const std::string& path, const std::vector<std::string>& labels, const std::string& types,
                         const std::vector<std::vector<float>>& rows) {
  SetOutputColumns(labels, types);
  int index = 0, number = 0, count = 0, status = 0;
  std::string name, point_group;
  MtzOperatorTable operators;
  OpenMTZOutput(index, path, "Ketora", "TEST", "Ketora: test", 200, 192, name, number, point_group, count, operators,
                status);
  if (status != 0) return status;
  Array<float, 2> table;
  const int columns = static_cast<int>(labels.size());
  table.allocate(columns, static_cast<int>(rows.size()));
  for (int j = 1; j <= static_cast<int>(rows.size()); ++j)
    for (int i = 1; i <= columns; ++i) table(i, j) = rows[j - 1][i - 1];
  MtzFileColumns.ReflectionCount = static_cast<int>(rows.size());
  WriteMTZReflections(index, table, &status);
  return status;
}

inline bool GemmiAvailable() {
  return std::filesystem::exists("/usr/bin/python3") &&
         std::system("/usr/bin/python3 -c 'import gemmi' >/dev/null 2>&1") == 0;
}

// gemmi's reading of an MTZ file: the space group's extended H-M name and number, the cell, the column
// labels and types, then one line per row (missing values as "nan").
inline std::string GemmiDump(const std::string& mtz, const std::string& out) {
  const std::string script =
      "import gemmi,sys\n"
      "m=gemmi.read_mtz_file(sys.argv[1])\n"
      "print(m.spacegroup.xhm() if m.spacegroup else 'none', m.spacegroup.number if m.spacegroup else 0)\n"
      "print(' '.join('%.3f'%x for x in m.cell.parameters))\n"
      "print(' '.join(c.label+':'+c.type for c in m.columns))\n"
      "import numpy\nfor r in numpy.array(m, copy=False): print(' '.join('%.3f'%x for x in r))\n";
  const std::string script_file = out + ".py";
  std::ofstream(script_file) << script;
  const std::string command = "/usr/bin/python3 '" + script_file + "' '" + mtz + "' > '" + out + "' 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return rc == 0 ? text.str() : "gemmi failed: " + text.str();
}

}  // namespace ket::test
