#include "core/data/reflections/data_job.hpp"

#include <climits>
#include <cmath>
#include <string>

#include "core/base/io/file_util.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/riflessi_new.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_report.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/text/text.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/phase_output.hpp"
#include "core/data/reflections/reflection_merge.hpp"
#include "core/data/reflections/reflection_summary.hpp"
#include "core/data/reflections/reflection_work_file.hpp"
#include "core/data/space_group_search/space_group_choice.hpp"
#include "core/data/space_group_search/space_group_search.hpp"
#include "core/data/normalisation/shell_statistics.hpp"
#include "core/data/reflections/data_job_middle.hpp"
#include "core/data/reflections/starting_mtz.hpp"
#include "core/data/reflections/unique_reflections.hpp"
#include "core/data/normalisation/wilson_plot.hpp"
#include "core/data/normalisation/working_set.hpp"
#include "core/base/services/banners.hpp"
#include "core/base/services/progress_reports.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int PhasingReflectionCountLarge = 0;
std::vector<SPACE_GROUP_SCAN_RECORD> SpaceGroupScanRecords;
int SpaceGroupScanPass = 0;

int PhasingReflectionCountFor(float asymmetric_atoms, int operator_count, float resolution_limit) {
  int n = StrongReflectionCount(asymmetric_atoms, operator_count);
  if (resolution_limit >= ExtrapolationResolution)
    n = TruncateInto(static_cast<float>(n) * resolution_limit, 0, INT_MAX);
  else if (n < 2000 && asymmetric_atoms > 200.0f)
    n = static_cast<int>(1.5f * static_cast<float>(n));
  return n;
}

namespace {

// The work-file name up to ".bin" (the whole name when it has none): the base of the omit files.
std::string FileBase() {
  const std::string name = TrimmedText(WorkFileNames(1)).substr(0, kWorkFileNameLength);
  const std::size_t bin = name.find(".bin");
  return bin == std::string::npos ? name : name.substr(0, bin);
}

// Writes the records to a new file, reporting a failure to open or write in the listing.
void WriteListFile(const std::string& name, const std::vector<std::string>& records) {
  const int unit = UnitNewNumber();
  int iostat = 0;
  if (OpenUnit(unit, name, 0, 1, iostat) != 0) {
    UnitWriteLine(OutputUnit, " *** Warning: file " + name + " cannot be written, code =" + EditI(iostat, 5));
    return;
  }
  UnitEndFile(unit);
  for (const std::string& record : records)
    if (UnitWriteLine(unit, record) != iostat::kOk) {
      UnitWriteLine(OutputUnit, " *** Warning: write error on file " + name);
      break;
    }
  UnitClose(unit);
}

// The reflections without amplitude, and with "export" all of them and the measured ones.
void WriteOmitFiles() {
  const std::string base = FileBase();
  std::vector<std::string> omit;
  std::vector<std::string> all;
  std::vector<std::string> measured;
  for (int j = 1; j <= nrefl; ++j) {
    const int h = MillerIndices(1, j);
    const int k = MillerIndices(2, j);
    const int l = MillerIndices(3, j);
    if (Fobs(j) < 0.00001f) omit.push_back(FormatText("(A,3I4)", {std::string_view("OMIT "), h, k, l}));
    if (HkcExportRequest == 1.0f) {
      const std::string record = FormatText("(3I4,2F15.3)", {h, k, l, Fobs(j), SigmaFobs(j)});
      all.push_back(record);
      if (Fobs(j) > 0.00001f) measured.push_back(record);
    }
  }
  WriteListFile(base + "_omit.txt", omit);
  if (HkcExportRequest == 1.0f) {
    WriteListFile(base + "_F0.hkc", all);
    WriteListFile(base + "_omit.hkc", measured);
  }
}

// The known-phase files: h k l F sigma phase (".hkp") and h k l Fc Fc phase (".fc").
void WriteKnownPhaseFiles() {
  std::vector<std::string> hkp;
  std::vector<std::string> fc;
  for (int j = 1; j <= std::min(nreflDim, RiflessiCapacity()); ++j) {
    const int h = MillerIndices(1, j);
    const int k = MillerIndices(2, j);
    const int l = MillerIndices(3, j);
    const float phase = static_cast<float>(ReferencePhase(j));
    hkp.push_back(FormatText("(3I4,4F15.3)", {h, k, l, Fobs(j), SigmaFobs(j), phase}));
    fc.push_back(FormatText("(3I4,3F8.2)", {h, k, l, CalcAmplitude(j), CalcAmplitude(j), phase}));
  }
  WriteListFile(FileBase() + ".hkp", hkp);
  WriteListFile(FileBase() + ".fc", fc);
}

// Without a cell content there is no Wilson plot: scale and B come from the comparison with the
// intensities expected of a protein crystal, and the normalised amplitudes are left at 0.
void ScaleWithoutContent() {
  ExpectedIntensityScale(OverallB, OverallScale);
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " B factor and scale calculated as " + EditF(OverallB, 8, 3) + EditF(OverallScale, 9, 5));
  SaveRunParameters();
  for (int j = 1; j <= nrefl; ++j) {
    Eobs(j) = 0.0f;
    StoredE(j) = 0.0f;
  }
}

void NotAvailable(const std::string& what) {
  UnitWriteLine(OutputUnit, "");
  UnitWriteLine(OutputUnit, " *** Warning: " + what + " not available in this version.");
}

}  // namespace

void ReadDataJob(int& status) {
  if (SpaceGroupScanCount > 0) ++SpaceGroupScanPass;
  MergeROverallFlag = 0;
  WriteProcedureHeader("Data");
  nrefl = 0;
  // Reflections generated by an earlier data job belong to its data, not to the data read now.
  ExtendedReflectionCount = 0;
  RhoMax = 0.0f;
  ReportProgress(" Reading data ", 0, -1);

  std::string format;
  std::string model_file;
  int calc_model = 0;
  int refmac = 0;
  int unknown = 0;
  int sf_files = 0;
  int read_count = 0;
  int unique = 0;
  bool finish_only = false;

  OpenReflectionWorkFile(status);
  if (status < 0) finish_only = true;
  if (!finish_only) {
    CheckDataDirectives(format, unique, status, model_file, calc_model, refmac, unknown, sf_files);
    if (status < 0) finish_only = true;
  }

  // Content test, space-group search or check and the choice, reading and merging, strong
  // reflections and statistics by shell: shared with the window's determination job.
  if (!finish_only) DataJobMiddleSection(format, read_count, unique, status);

  if (!finish_only && SpaceGroupScan != 0) {
    // The rewritten job list runs one data job per space group of the scan.
    SpaceGroupScan = 0;
    CloseReflectionWorkFile();
    return;
  }
  if (!finish_only) {
    if (unknown == 1) KnownPhasesMode = 0;
    if (status >= 0) {
      AllocRiflessiNew(kRelease);
      ReloadWorkingReflections(unique);
      int task = 1;
      PrepareWorkingReflections(status, task);
      // A failure leaves the job at once, with the work file closed for the next data job.
      if (status < 0) {
        CloseReflectionWorkFile();
        return;
      }
      SaveRunParameters();
      // Protein-size data get the starting MTZ file of the outside programs, written from the
      // working list as it stands.
      if (StructureType > 3) {
        const int capacity = nreflDim;
        nreflDim = nrefl;
        int start_status = 0;
        WriteStartMTZMain(0, start_status);
        nreflDim = capacity;
        // The error box has been shown: the job must not end as if the file were there.
        if (start_status < 0) {
          status = -1;
          CloseReflectionWorkFile();
          return;
        }
      }

      if (LoadedDataStatus(data_flag::kCellContent) == 1) {
        int quiet = 0;
        ComputeWilsonPlot(quiet, status);
        if (status >= 0 && OmitListRequest == 1.0f) WriteOmitFiles();
        if (status < 0) {
          CloseReflectionWorkFile();
          return;
        }
      } else {
        ScaleWithoutContent();
      }
      CloseReflectionWorkFile();
      if (TrimmedLength(model_file) > 0) {
        ShowDataError(" Known phases from a model file are not available in this version.", status);
        return;
      }
      if (PhaseFileRequest == 1) {
        int phase_status = 0;
        int task_again = 1;
        PrepareWorkingReflections(phase_status, task_again);
        if (KnownPhasesMode == 1) WriteKnownPhaseFiles();
        WritePhasesMTZ(0, 0, 0, 1, phase_status);
      }
    }
  }

  CloseReflectionWorkFile();
  if (sf_files == 1) NotAvailable("Input for the charge-flipping programs is");
  if (SpaceGroupScanPass > 0) {
    if (static_cast<int>(SpaceGroupScanRecords.size()) < SpaceGroupScanPass)
      SpaceGroupScanRecords.resize(static_cast<std::size_t>(SpaceGroupScanPass));
    SpaceGroupScanRecords[static_cast<std::size_t>(SpaceGroupScanPass - 1)] = {SymmetryData.SpaceGroupNumber,
                                                                               OverallScale, OverallB};
  }
  if (KnownPhasesMode > 0)
    UnitWriteLine(6, FormatText("(\"RATNFG \",3(\" ; \",F11.5))",
                                {OverallB, OverallScale, nrefl >= 1 ? Eobs(1) : 0.0f}));
}

namespace {
const StartValue kStartValues[] = {PhasingReflectionCountLarge, SpaceGroupScanRecords, SpaceGroupScanPass};
}  // namespace

void ResetDataJobRecords() { RestoreStartValues(kStartValues); }

}  // namespace ket
