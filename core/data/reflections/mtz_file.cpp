#include "core/data/reflections/mtz_file.hpp"

#include <ccp4/ccp4_errno.h>
#include <ccp4/cmtzlib.h>
#include <ccp4/csymlib.h>
#include <ccp4/library_file.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/text/fortran_format.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/io/io_units.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/text/text.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/data/reflections/mtz_header.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

MTZ_FILE_COLUMNS_TYPE MtzFileColumns;
FixedArray<int, kMtzColumnSlots> MtzColumnLookup;
Array<float> MtzRecord;
FixedArray<float, kMtzColumnSlots> MtzSelectedValues;
bool MtzReportMissingLabel = true;
int FreeRFlagPresent = 0;
int ReservedPhaseColumns = 0;

namespace {

// The one input file and the one output file, with what the record loops need.
CMtz::MTZ* InputMtz = nullptr;
MtzDataLayout InputLayout;                      // of the input file, as our own check read it
std::vector<const CMtz::MTZCOL*> InputColumns;  // file order
int InputRecordNumber = 0;
CMtz::MTZ* OutputMtz = nullptr;
std::string OutputFileName;
std::vector<CMtz::MTZCOL*> OutputColumns;

// Groups whose symbol is written with origin choice 2.
constexpr std::array<int, 24> kOriginChoiceTwo = {48,  50,  59,  68,  70,  85,  86,  88,  125, 126, 129, 130,
                                                  133, 134, 137, 138, 141, 142, 201, 203, 222, 224, 227, 228};

// A number in a message, in the exponent form that shows both 3e38 and 1.5 as they are.
std::string ValueText(float value) { return TrimmedBothEnds(EditES(value, 16, 4)); }

void ErrorBox(const std::string& text) {
  MessageText = text;
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
}

// The library first looks a file name up as an environment variable; a name with a directory
// part cannot be one, so a bare name is handed over as "./name".
std::string LibraryPath(std::string_view name) {
  std::string path = TrimmedText(name);
  if (path.find('/') == std::string::npos) path = "./" + path;
  return path;
}

bool SameLabel(std::string_view a, std::string_view b) { return TrimmedText(a) == TrimmedText(b); }

void FreeInput() {
  if (InputMtz != nullptr) CMtz::MtzFree(InputMtz);
  InputMtz = nullptr;
  InputLayout = {};
  InputColumns.clear();
  InputRecordNumber = 0;
}

void FreeOutput(bool delete_file) {
  if (OutputMtz != nullptr) {
    if (OutputMtz->fileout != nullptr) CCP4::ccp4_file_close(OutputMtz->fileout);
    OutputMtz->fileout = nullptr;
    CMtz::MtzFree(OutputMtz);
  }
  OutputMtz = nullptr;
  OutputColumns.clear();
  if (delete_file && !OutputFileName.empty()) {
    std::error_code ec;
    std::filesystem::remove(OutputFileName, ec);
  }
}

// The file columns in file order (the library keeps them in a crystal/dataset tree).
std::vector<const CMtz::MTZCOL*> ColumnsInFileOrder(const CMtz::MTZ* mtz) {
  std::vector<const CMtz::MTZCOL*> columns(static_cast<std::size_t>(std::max(0, mtz->ncol_read)), nullptr);
  for (int x = 0; x < mtz->nxtal; ++x) {
    const CMtz::MTZXTAL* xtal = mtz->xtal[x];
    for (int s = 0; s < xtal->nset; ++s) {
      const CMtz::MTZSET* set = xtal->set[s];
      for (int c = 0; c < set->ncol; ++c) {
        const CMtz::MTZCOL* col = set->col[c];
        if (col->source >= 1 && col->source <= columns.size()) columns[col->source - 1] = col;
      }
    }
  }
  return columns;
}

// The cell of the file: that of the first crystal that has one.
void FileCell(const CMtz::MTZ* mtz, float cell[6]) {
  for (int i = 0; i < 6; ++i) cell[i] = 0.0f;
  for (int x = 0; x < mtz->nxtal; ++x) {
    float c[6];
    CMtz::ccp4_lrcell(mtz->xtal[x], c);
    if (c[0] > 0.0f) {
      std::copy(c, c + 6, cell);
      return;
    }
  }
}

// Symbol of the current group as the output header and the library look-up use it: upper case,
// with H for an R group on hexagonal axes (number 0: the library finds it by name).
void LibrarySpaceGroupName(int& number, std::string& name, char& lattice) {
  std::string symbol = FitText(SymmetryData.SpaceGroupSymbol, 16);
  ToUpperCase(symbol);
  name = symbol.substr(0, 10);
  lattice = symbol[0];
  number = lattice == 'R' ? 0 : SymmetryData.SpaceGroupNumber;
  const int family = SymmetryData.FamilyCode;
  if (lattice == 'R' && (family == 5 || family == 7) && SymmetryData.RhombohedralAxes == 0) {
    lattice = 'H';
    name[0] = 'H';
    number = 0;
  }
}

// The library formats the header into 80-character records: the cell in fields F9.4 (CELL, and
// DCELL where a wider number runs into the one before it), the wavelength in F10.5 (DWAVEL), the
// resolution range, 1/d squared, in F20.16 (RESO), and a column label in 30 characters. A wider
// value overflows the library's record buffer or leaves records that no reader takes apart, so
// the writers check every such value before the library sees it.
bool FitsHeaderField(float value, int width, int decimals) {
  return std::isfinite(value) && EditF(value, width, decimals).find('*') == std::string::npos;
}

// Why the cell, the wavelength or a label of the columns 1 to count cannot be written into the
// header; empty when they can.
std::string UnfitHeaderValue(const float cell[6], float wavelength, int count) {
  static const char* const kNames[6] = {"a", "b", "c", "alpha", "beta", "gamma"};
  for (int i = 0; i < 6; ++i)
    if (!FitsHeaderField(cell[i], 9, 4))
      return "cell " + std::string(kNames[i]) + " = " + ValueText(cell[i]) +
             " does not fit its header field (F9.4)";
  if (!FitsHeaderField(wavelength, 10, 5))
    return "wavelength " + ValueText(wavelength) + " does not fit its header field (F10.5)";
  for (int i = 1; i <= count; ++i)
    if (TrimmedLength(MtzFileColumns.ColumnLabels(i)) > kMtzLabelLength)
      return "column label " + TrimmedText(MtzFileColumns.ColumnLabels(i)) + " does not fit its header field (" +
             std::to_string(kMtzLabelLength) + " characters)";
  return {};
}

// Why the resolution range of the rows written (1/d squared, from the cell and the indices)
// cannot be written into the header; empty when it can.
std::string UnfitResolution(const CMtz::MTZ* mtz) {
  for (int x = 0; x < mtz->nxtal; ++x)
    for (const float limit : {mtz->xtal[x]->resmin, mtz->xtal[x]->resmax})
      if (!FitsHeaderField(limit, 20, 16))
        return "resolution limit 1/d**2 = " + ValueText(limit) +
               " does not fit its header field (F20.16)";
  return {};
}

// Standard output silenced while the symmetry library runs: it prints its own complaints there,
// and this program reports a missing group itself.
class QuietStandardOutput {
 public:
  QuietStandardOutput() {
    FlushAllUnits();
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDOUT_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardOutput() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      ::dup2(saved_, STDOUT_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardOutput(const QuietStandardOutput&) = delete;
  QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

 private:
  int saved_ = -1;
};

// The symmetry library's look-up by number (positive) or by name; nullptr when it lacks the group.
CSym::CCP4SPG* LoadLibrarySpaceGroup(int number, const std::string& name) {
  // The library reads the symmetry file named by SYMINFO, whether or not a platform layer is present.
  ::setenv("SYMINFO", TrimmedText(syminfoPath).c_str(), 1);
  CCP4::ccp4_liberr_verbosity(0);
  // The library leaks what it allocated for a group it does not find: ask the file first.
  const std::string trimmed = TrimmedText(name);
  SPACEG_TYPE entry;
  bool found = false;
  if (number > 0)
    ReadSyminfo(entry, number, std::nullopt, std::nullopt, found);
  else
    ReadSyminfo(entry, std::nullopt, trimmed, std::nullopt, found);
  if (!found) return nullptr;
  QuietStandardOutput quiet;
  if (number > 0) return CSym::ccp4spg_load_by_ccp4_num(number);
  return CSym::ccp4spg_load_by_ccp4_spgname(trimmed.c_str());
}

// The current group in the library, with the number and the name (the library's extended
// Hermann-Mauguin symbol, which every reader parses) that a file header carries. The groups of
// the origin-choice table are taken in their second origin choice, name and operators alike.
CSym::CCP4SPG* LoadCurrentGroup(int& number, std::string& name, char& lattice) {
  LibrarySpaceGroupName(number, name, lattice);
  CSym::CCP4SPG* group = nullptr;
  if (std::find(kOriginChoiceTwo.begin(), kOriginChoiceTwo.end(), SymmetryData.SpaceGroupNumber) !=
      kOriginChoiceTwo.end()) {
    const std::string symbol =
        TrimmedText(CapitaliseFirstLetter(LowerCaseCopy(FitText(SymmetryData.SpaceGroupSymbol, 16))));
    group = LoadLibrarySpaceGroup(0, symbol + " :2");
  }
  if (group == nullptr) group = LoadLibrarySpaceGroup(number, name);
  if (group == nullptr) return nullptr;
  if (group->spg_ccp4_num > 0) number = group->spg_ccp4_num;
  name = FitText(TrimmedText(group->symbol_xHM), MAXSPGNAMELENGTH);
  return group;
}

void CopyOperators(const CSym::CCP4SPG* group, int& operator_count, MtzOperatorTable& operators) {
  operator_count = std::min(group->nsymop, kMtzMaxOperators);
  for (int k = 1; k <= operator_count; ++k) {
    const CSym::ccp4_symop& op = group->symop[k - 1];
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) operators(i, j, k) = 0.0f;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) operators(i, j, k) = op.rot[i - 1][j - 1];
      operators(i, 4, k) = op.trn[i - 1];
    }
    operators(4, 4, k) = 1.0f;
  }
}

// The space group of an input file's header as the current group; -1 when the program's
// space-group list lacks it.
void TakeFileSpaceGroup(int& status) {
  int nsymp = 0;
  char lattice = ' ';
  int number = 0;
  char name[MAXSPGNAMELENGTH + 1] = {};
  char point_group[MAXPGNAMELENGTH + 1] = {};
  CMtz::ccp4_lrsymi(InputMtz, &nsymp, &lattice, &number, name, point_group);
  std::string text = number >= 1 && number <= 230 ? EditI(number, 5) : FitText(name, 10);
  int length = 0;
  TidyText(text, length);
  std::string symbol = FitText(text, kSpaceGroupSymbolLength);
  int spg_status = 0;
  FindSpaceGroupInSpgFile(symbol, spg_status);
  if (spg_status < 0 || SpgNumber == 0) {
    status = -1;
    ErrorBox("Error processing information in MTZ file");
    return;
  }
  std::string lower = symbol.substr(0, kSpaceGroupSymbolLength);
  ToLowerCase(lower);
  SymmetryData.SpaceGroupSymbol = lower;
  int setup_status = 0;
  SetupSpaceGroup(setup_status);
  if (setup_status < 0) {
    status = setup_status;
    ErrorBox("Error processing information in MTZ file");
  }
}

void ChooseDefaultLabels() {
  for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i).clear();
  bool pub = false;
  for (int c = 1; c <= MtzFileColumns.ColumnCount; ++c)
    if (TrimmedText(MtzFileColumns.ColumnLabels(c)) == "PUB") pub = true;
  const std::array<const char*, 6> with_phase = {"H", "K", "L", "PUB", "F", "SIGF"};
  const std::array<const char*, 5> plain = {"H", "K", "L", "F", "SIGF"};
  if (pub) {
    for (int i = 1; i <= 6; ++i) MtzColumnLabels(i) = with_phase[i - 1];
    MtzFileColumns.ColumnCount = 6;
    KnownPhasesMode = 1;
  } else {
    for (int i = 1; i <= 5; ++i) MtzColumnLabels(i) = plain[i - 1];
    MtzFileColumns.ColumnCount = 5;
    KnownPhasesMode = 0;
  }
}

void MatchRequestedLabels() {
  for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLookup(i) = 0;
  for (int i = 1; i <= kMtzColumnSlots; ++i) {
    if (TrimmedLength(MtzColumnLabels(i)) == 0) break;
    int found = 0;
    for (int c = 1; c <= kMtzColumnSlots && found == 0; ++c)
      if (TrimmedLength(MtzFileColumns.ColumnLabels(c)) > 0 &&
          SameLabel(MtzFileColumns.ColumnLabels(c), MtzColumnLabels(i)))
        found = c;
    if (found == 0) break;
    MtzColumnLookup(i) = found;
  }
}

// CheckMtzFile, keeping the layout of the reflection data that the check read.
std::string CheckMtzFileLayout(std::string_view name, MtzDataLayout& layout) {
  const std::string path = TrimmedText(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return "not a readable file";
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "not a readable file";
  if (size < 80) return "file too short for an MTZ file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "not a readable file";
  std::array<unsigned char, 20> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (!in || std::memcmp(head.data(), "MTZ ", 4) != 0) return "not an MTZ file";
  // The machine stamp: the form of the reals (1 and 4 IEEE big- and little-endian, 2 VAX, 5
  // Convex, which the library converts) and the byte order of the integers (4 little-endian, 1
  // big-endian).
  const int real_form = head[8] >> 4;
  const int integer_form = head[9] >> 4;
  if (integer_form != 4 && integer_form != 1) return "unknown number format in the MTZ file";
  if (real_form != 1 && real_form != 2 && real_form != 4 && real_form != 5)
    return "unknown number format in the MTZ file";
  const std::int32_t header_word = static_cast<std::int32_t>(MtzWord(&head[4], integer_form == 4));
  if (header_word < 21) return "damaged MTZ file (header position)";
  const std::uintmax_t header_offset = 4ull * static_cast<std::uintmax_t>(header_word - 1);
  if (header_offset + 80 > size) return "truncated MTZ file (header missing)";
  layout.ieee_reals = real_form == 1 || real_form == 4;
  layout.little_endian = real_form == 4;
  return CheckMtzHeader(in, header_offset, &layout);
}

void OpenInputFile(CellRecord& cell, int& cell_known, int& symmetry_known, int& status) {
  FreeInput();
  const std::string name = TrimmedText(MtzFileColumns.FileName);
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_regular_file(name, ec)) {
    status = -1;
    ErrorBox("Error opening MTZ file " + name);
    return;
  }
  MtzFileColumns.FileIndex = 1;
  MtzFileColumns.PrintLevel = 0;
  const std::string problem = CheckMtzFileLayout(name, InputLayout);
  if (problem.empty()) {
    CCP4::ccp4_liberr_verbosity(0);
    InputMtz = CMtz::MtzGet(LibraryPath(name).c_str(), 1);
  }
  if (InputMtz == nullptr) {
    status = -1;
    ErrorBox("Error managing MTZ file " + name + (problem.empty() ? std::string() : ": " + problem));
    return;
  }

  const int file_columns = InputMtz->ncol_read;
  MtzFileColumns.SoftwareVersion = FitText(MTZVERSN, 10);
  MtzFileColumns.ReflectionCount = InputMtz->nref_filein;
  MtzFileColumns.ColumnCount = std::min(file_columns, kMtzColumnSlots);
  for (int c = 1; c <= kMtzColumnSlots; ++c) {
    MtzFileColumns.ColumnLabels(c).clear();
    MtzFileColumns.ColumnTypes(c) = ' ';
    MtzFileColumns.ColumnRanges(1, c) = 0.0f;
    MtzFileColumns.ColumnRanges(2, c) = 0.0f;
  }
  InputColumns = ColumnsInFileOrder(InputMtz);
  for (int c = 1; c <= MtzFileColumns.ColumnCount; ++c) {
    const CMtz::MTZCOL* col = InputColumns[c - 1];
    if (col == nullptr) continue;
    MtzFileColumns.ColumnLabels(c) = std::string(col->label).substr(0, kMtzLabelLength);
    MtzFileColumns.ColumnTypes(c) = col->type[0];
    MtzFileColumns.ColumnRanges(1, c) = col->min;
    MtzFileColumns.ColumnRanges(2, c) = col->max;
  }
  MtzRecord.allocate(std::max(1, file_columns));
  // Only the first columns fit the table; the rest cannot be asked for.
  if (file_columns > kMtzColumnSlots) {
    MessageText = "MTZ file " + name + " has " + std::to_string(file_columns) + " columns; only the first " +
                  std::to_string(kMtzColumnSlots) + " are read";
    int answer = 0;
    ShowErrorBox("WARNING", MessageText, message_kind::kWarning, answer);
  }

  if (ProgramMode == 2)
    for (int c = 1; c <= MtzFileColumns.ColumnCount; ++c)
      if (MtzFileColumns.ColumnTypes(c) == 'I') FreeRFlagPresent = 1;

  if (cell_known == 0) {
    for (int i = 1; i <= 13; ++i) cell(i) = 0.0f;
    float file_cell[6];
    FileCell(InputMtz, file_cell);
    for (int i = 1; i <= 6; ++i) cell(i) = file_cell[i - 1];
    SetCellFromRecord(cell);
    cell_known = 1;
  }

  if (SpaceGroupGiven == 0 && symmetry_known == 0) {
    TakeFileSpaceGroup(status);
    if (status < 0) return;
    symmetry_known = 1;
  }

  if (MtzLabelsPreset == 0) {
    if (ProgramMode == 1) {
      ChooseDefaultLabels();
    } else {
      for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i) = MtzFileColumns.ColumnLabels(i);
    }
  }
  if (ProgramMode == 2 && FreeRFlagPresent == 1) {
    FreeRFlagPresent = 0;
    for (int i = 1; i <= MtzFileColumns.ColumnCount; ++i)
      if (MtzColumnLabels(i).find("FreeR_flag") != std::string::npos) FreeRFlagPresent = 1;
  }
  MatchRequestedLabels();
  if (MtzColumnLookup(4) > 0 && MtzFileColumns.ColumnTypes(MtzColumnLookup(4)) == 'P') KnownPhasesMode = 1;
}

void CheckInputColumns(int& status) {
  if (MtzLabelsPreset == 0) {
    if (ProgramMode == 1) {
      for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i).clear();
      const bool pub = std::any_of(&MtzFileColumns.ColumnLabels(1), &MtzFileColumns.ColumnLabels(1) + kMtzColumnSlots,
                                   [](const std::string& label) { return TrimmedText(label) == "PUB"; });
      const std::array<const char*, 5> plain = {"H", "K", "L", "F", "SIGF"};
      for (int i = 1; i <= 5; ++i) MtzColumnLabels(i) = plain[i - 1];
      if (pub) MtzColumnLabels(6) = "PUB";
    } else {
      for (int i = 1; i <= kMtzColumnSlots; ++i) MtzColumnLabels(i) = MtzFileColumns.ColumnLabels(i);
    }
  }
  int count = 0;
  while (count < kMtzColumnSlots && MtzColumnLookup(count + 1) != 0) ++count;
  MtzFileColumns.ColumnCount = count;
  if (count < 5 + KnownPhasesMode) {
    status = -1;
    if (MtzReportMissingLabel) ErrorBox("Label not found in MTZ file: " + TrimmedText(MtzColumnLabels(count + 1)));
    return;
  }
  int phases = 0;
  for (int i = 1; i <= count; ++i)
    if (MtzFileColumns.ColumnTypes(MtzColumnLookup(i)) == 'P') ++phases;
  if (ProgramMode != 2) phases -= ReservedPhaseColumns;
  KnownPhasesMode = phases >= 1 ? 1 : 0;
  for (int i = 4; i <= count; ++i) {
    const char type = MtzFileColumns.ColumnTypes(MtzColumnLookup(i));
    if (type == 'F' || type == 'G') {
      ObservedDataKind = 1;
      return;
    }
    if (type == 'J' || type == 'K') {
      ObservedDataKind = 2;
      return;
    }
  }
  ObservedDataKind = -1;
  status = -1;
  ErrorBox("Non standard column types in MTZ file");
}

// Value of column (file order) in row; NaN when missing.
float FileValue(int column, int row) {
  const CMtz::MTZCOL* col = InputColumns[column - 1];
  const float value =
      col != nullptr && col->ref != nullptr ? col->ref[row - 1] : std::numeric_limits<float>::quiet_NaN();
  return CMtz::ccp4_ismnf(InputMtz, value) != 0 ? std::numeric_limits<float>::quiet_NaN() : value;
}

// Value of requested column i in row; NaN when missing or not asked for.
float RequestedFileValue(int i, int row) {
  const int c = MtzColumnLookup(i);
  return c == 0 ? std::numeric_limits<float>::quiet_NaN() : FileValue(c, row);
}

// Every row, before the first one is handed out, so that a damaged row stops the job before
// anything of the file has been taken. The reflection goes through the check of the reflection
// file reader (indices before they become integers, observation, sigma, phase); a row without its
// observation is one the readers pass over, and a missing phase reads as none. The other columns
// asked for must be finite or missing and within the largest observation (a phase column within
// the largest phase).
void CheckInputRows(int& status) {
  const std::string name = TrimmedText(MtzFileColumns.FileName);
  const int p = KnownPhasesMode;
  std::vector<int> requested;
  for (int i = 1; i <= MtzFileColumns.ColumnCount; ++i) requested.push_back(MtzColumnLookup(i));
  std::ifstream raw(name, std::ios::binary);
  const std::optional<MtzMisreadValue> misread = FindMisreadMtzValue(raw, InputLayout, requested);
  for (int row = 1; row <= InputMtz->nref_filein; ++row) {
    if (misread && misread->row == row) {
      const std::string label = TrimmedText(MtzFileColumns.ColumnLabels(misread->column));
      status = -1;
      ErrorBox("Row " + std::to_string(row) + " of MTZ file " + name + ": " + label +
               (misread->infinite ? " is infinite"
                                  : " is NaN, but the file marks missing numbers with " +
                                        ValueText(InputLayout.missing_flag.value_or(0.0f))));
      return;
    }
    auto value = [row](int i) { return RequestedFileValue(i, row); };
    const float f = value(4 + p);
    const float sig = value(5 + p);
    const bool missing = std::isnan(f) || std::isnan(sig);
    const float phase = p == 1 && !std::isnan(value(4)) ? value(4) : 0.0f;
    std::string problem =
        ReflectionValueProblem(value(1), value(2), value(3), missing ? 0.0f : f, missing ? 0.0f : sig, phase);
    for (int i = 6 + p; i <= MtzFileColumns.ColumnCount && problem.empty(); ++i) {
      const float v = value(i);
      const int c = MtzColumnLookup(i);
      const std::string column = "column " + TrimmedText(MtzFileColumns.ColumnLabels(c));
      const double largest = MtzFileColumns.ColumnTypes(c) == 'P' ? kLargestPhase : kLargestObservation;
      if (std::isinf(v))
        problem = column + " is infinite";
      else if (std::fabs(v) > largest)
        problem = column + " = " + ValueText(v) + " is larger than " + ValueText(static_cast<float>(largest));
    }
    if (problem.empty()) continue;
    status = -1;
    ErrorBox("Row " + std::to_string(row) + " of MTZ file " + name + ": " + problem);
    return;
  }
}

float RecordValue(int column) {
  if (column < 1 || column > MtzRecord.size()) return std::numeric_limits<float>::quiet_NaN();
  return MtzRecord(column);
}

void WriteSummaryLine(int unit, const std::string& line) { UnitWriteLine(unit, line); }

}  // namespace

void CheckObservationColumns(int& status) {
  const int first = 4 + KnownPhasesMode;
  if (MtzColumnLookup(first) == 0 || MtzColumnLookup(first + 1) == 0) {  // the column check has failed
    status = -1;
    return;
  }
  auto type_of = [](int i) { return MtzFileColumns.ColumnTypes(MtzColumnLookup(i)); };
  auto label_of = [](int i) { return TrimmedText(MtzFileColumns.ColumnLabels(MtzColumnLookup(i))); };
  if (std::string_view("FGJK").find(type_of(first)) == std::string_view::npos) {
    status = -1;
    ErrorBox("MTZ column " + label_of(first) + " is not an amplitude or intensity");
  } else if (std::string_view("QLM").find(type_of(first + 1)) == std::string_view::npos) {
    status = -1;
    ErrorBox("MTZ column " + label_of(first + 1) + " is not a standard deviation");
  }
}

std::string CheckMtzFile(std::string_view name) {
  MtzDataLayout layout;
  return CheckMtzFileLayout(name, layout);
}

void OpenMTZInput(int mode, CellRecord& cell, int& cell_known, int& symmetry_known, int& status) {
  switch (mode) {
    case 1:
      OpenInputFile(cell, cell_known, symmetry_known, status);
      break;
    case 2:
      if (InputMtz == nullptr) {
        status = -1;
        ErrorBox("Error managing MTZ file");
        return;
      }
      {
        int column_status = 0;
        CheckInputColumns(column_status);
        if (column_status == 0) CheckInputRows(column_status);
        if (column_status != 0) status = column_status;
      }
      break;
    case 3:
      FreeInput();
      break;
    default:
      break;
  }
}

void ReadMTZReflection(int& missing, int& h, int& k, int& l, bool& end) {
  if (InputMtz == nullptr || InputRecordNumber >= InputMtz->nref_filein) {
    end = true;
    return;
  }
  end = false;
  ++InputRecordNumber;
  // The whole file is in memory: the record is taken from the library's columns (its record
  // reader frees an unset pointer in this mode).
  for (int c = 1; c <= static_cast<int>(InputColumns.size()); ++c) MtzRecord(c) = FileValue(c, InputRecordNumber);

  // Opening refuses a file whose indices an int cannot hold; a reader that skips the opening
  // still gets no undefined conversion.
  auto index = [](int i) { return Nint(RecordValue(MtzColumnLookup(i))); };
  h = index(1);
  k = index(2);
  l = index(3);
  const int p = KnownPhasesMode;
  missing =
      IsNotANumber(RecordValue(MtzColumnLookup(4 + p))) || IsNotANumber(RecordValue(MtzColumnLookup(5 + p))) ? 1 : 0;
  for (int i = 1; i <= MtzFileColumns.ColumnCount - 3; ++i) {
    const float v = RecordValue(MtzColumnLookup(i + 3));
    MtzSelectedValues(i) = missing == 1 || IsNotANumber(v) ? kMtzMissingValue : v;
  }
}

bool IsNotANumber(float value) { return std::isnan(value); }

void PrintMTZColumnSummary() {
  const bool window_copy = ProgramMode == 2 && UnitIsOpen(kSecondOutputUnit);
  const std::string dashes = " " + std::string(78, '-');
  const std::string name = TrimmedText(MtzFileColumns.FileName);
  const std::vector<std::string> head = {
      " MTZ file " + name,
      " Summary of content:",
      "   Software version  : " + TrimmedText(MtzFileColumns.SoftwareVersion),
      "   Reflexions stored : " + EditI(MtzFileColumns.ReflectionCount, 6),
      "   Number of columns : " + EditI(MtzFileColumns.ColumnCount, 6),
      "   Column# Type   Label" + std::string(35, ' ') + "Min." + std::string(11, ' ') + "Max."};
  WriteSummaryLine(OutputUnit, dashes);
  for (const std::string& line : head) WriteSummaryLine(OutputUnit, line);
  if (window_copy) {
    WriteSummaryLine(kSecondOutputUnit, "<b>" + head[0]);
    WriteSummaryLine(kSecondOutputUnit, head[1] + "</b>");
    for (std::size_t i = 2; i < head.size(); ++i) WriteSummaryLine(kSecondOutputUnit, head[i]);
  }
  for (int i = 1; i <= MtzFileColumns.ColumnCount; ++i) {
    const int c = MtzColumnLookup(i);
    if (c == 0) continue;
    auto line = [c](int number) {
      return "  " + EditI(number, 5) + std::string(6, ' ') + std::string(1, MtzFileColumns.ColumnTypes(c)) +
             std::string(4, ' ') + FitText(MtzFileColumns.ColumnLabels(c), kMtzLabelLength) +
             EditF(MtzFileColumns.ColumnRanges(1, c), 15, 3) + EditF(MtzFileColumns.ColumnRanges(2, c), 15, 3);
    };
    WriteSummaryLine(OutputUnit, line(c));
    if (window_copy) WriteSummaryLine(kSecondOutputUnit, line(i));
  }
  WriteSummaryLine(OutputUnit, dashes);
  if (window_copy) WriteSummaryLine(kSecondOutputUnit, "<br><br>");
}

void LookupSpaceGroupCCP4(int& number, std::string& name, std::string& point_group_name, int& primitive_count,
                          int& operator_count, MtzOperatorTable& operators, char& lattice) {
  operator_count = 0;
  primitive_count = 0;
  CSym::CCP4SPG* group = LoadCurrentGroup(number, name, lattice);
  if (group == nullptr) return;
  CopyOperators(group, operator_count, operators);
  primitive_count = group->nsymop_prim;
  point_group_name = FitText(group->point_group, 10);
  CSym::ccp4spg_free(&group);
}

void OpenMTZOutput(int& file_index, const std::string& file_name, const std::string& project_name,
                   const std::string& crystal_name, const std::string& dataset_name, int /*name_array_size*/,
                   int /*operator_dimension*/, std::string& space_group_name, int& space_group_number,
                   std::string& point_group_name, int& operator_count, MtzOperatorTable& operators, int& status) {
  FreeOutput(false);
  file_index = 1;
  OutputFileName = TrimmedText(file_name);
  float cell[6];
  for (int i = 0; i < 6; ++i) cell[i] = WorkingCell(i + 1);
  const float wavelength = Wavelength;
  const int columns = std::min(MtzLabelCount, kMtzColumnSlots);
  if (const std::string unfit = UnfitHeaderValue(cell, wavelength, columns); !unfit.empty()) {
    status = -1;
    ErrorBox("Error writing MTZ file " + OutputFileName + "\n" + unfit);
    return;
  }
  CCP4::ccp4_liberr_verbosity(0);
  // A file that cannot be created is found here: the library leaks what it set up when its own
  // open fails.
  const bool creatable = !OutputFileName.empty() && std::ofstream(OutputFileName, std::ios::binary).good();
  OutputMtz = CMtz::MtzMalloc(0, nullptr);
  OutputMtz->refs_in_memory = 0;
  if (creatable) OutputMtz->fileout = CMtz::MtzOpenForWrite(LibraryPath(OutputFileName).c_str());
  if (OutputMtz->fileout == nullptr) {
    FreeOutput(false);
    status = -1;
    ErrorBox("Error writing MTZ file " + OutputFileName);
    return;
  }

  CMtz::ccp4_lwtitl(OutputMtz, FitText(JobTitle, kJobTitleLength).c_str(), 0);
  const std::string crystal = TrimmedText(FitText(crystal_name, kMtzNameLength));
  const std::string project = TrimmedText(FitText(project_name, kMtzNameLength));
  const std::string dataset = TrimmedText(FitText(dataset_name, kMtzNameLength));
  CMtz::MTZXTAL* xtal = CMtz::MtzAddXtal(OutputMtz, crystal.c_str(), project.c_str(), cell);
  CMtz::MTZSET* set = CMtz::MtzAddDataset(OutputMtz, xtal, dataset.c_str(), wavelength);
  for (int i = 1; i <= columns; ++i) {
    const std::string label = TrimmedText(MtzFileColumns.ColumnLabels(i));
    const char type[2] = {MtzFileColumns.ColumnTypes(i), '\0'};
    OutputColumns.push_back(CMtz::MtzAddColumn(OutputMtz, set, label.c_str(), type));
  }

  char lattice = ' ';
  std::string name;
  operator_count = 0;
  CSym::CCP4SPG* group = LoadCurrentGroup(space_group_number, name, lattice);
  if (group == nullptr) {
    FreeOutput(true);
    const std::string symbol =
        TrimmedText(CapitaliseFirstLetter(LowerCaseCopy(FitText(SymmetryData.SpaceGroupSymbol, 16))));
    ErrorBox("Error writing MTZ file - Bad Space Group Symbol: " + symbol);
    UnitWriteLine(OutputUnit, "");
    UnitWriteLine(OutputUnit, " MTZ file " + OutputFileName + " will be deleted !");
    UnitWriteLine(OutputUnit, "");
    status = -1;
    return;
  }
  CopyOperators(group, operator_count, operators);
  const int primitive_count = group->nsymop_prim;
  point_group_name = FitText(group->point_group, 10);
  CSym::ccp4spg_free(&group);
  space_group_name = name;

  float rsym[192][4][4];
  for (int k = 1; k <= operator_count; ++k)
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) rsym[k - 1][i - 1][j - 1] = operators(i, j, k);
  char lattice_text[2] = {lattice, '\0'};
  std::string library_name = TrimmedText(name);
  std::string library_point_group = TrimmedText(point_group_name);
  CMtz::ccp4_lwsymm(OutputMtz, operator_count, primitive_count, rsym, lattice_text, space_group_number,
                    library_name.data(), library_point_group.data());
  char history[1][MTZRECORDLENGTH];
  std::memset(history[0], ' ', MTZRECORDLENGTH);
  CMtz::MtzAddHistory(OutputMtz, history, 1);
  CMtz::MTZCOL* sort[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  for (std::size_t i = 0; i < 3 && i < OutputColumns.size(); ++i) sort[i] = OutputColumns[i];
  CMtz::MtzSetSortOrder(OutputMtz, sort);
}

void WriteMTZReflections(int /*file_index*/, const Array<float, 2>& table, int* status) {
  if (OutputMtz == nullptr) {
    if (status != nullptr) *status = -1;
    return;
  }
  const int ncol = static_cast<int>(OutputColumns.size());
  const int p = KnownPhasesMode;
  // The missing-number flag: NaN unless the header names a number.
  const float missing =
      std::strncmp(OutputMtz->mnf.amnf, "NAN", 3) == 0 ? std::numeric_limits<float>::quiet_NaN() : OutputMtz->mnf.fmnf;
  std::vector<float> row(static_cast<std::size_t>(ncol));
  bool written = true;
  for (int j = 1; j <= MtzFileColumns.ReflectionCount && written; ++j) {
    std::fill(row.begin(), row.end(), missing);
    for (int i = 1; i <= p + 3 && i <= ncol; ++i) row[i - 1] = table(i, j);
    if (p + 4 <= ncol && table(p + 4, j) > kMtzMissingAmplitude) {
      row[p + 3] = table(p + 4, j);
      if (p + 5 <= ncol) row[p + 4] = table(p + 5, j);
    }
    for (int i = p + 6; i <= ncol; ++i) row[i - 1] = table(i, j);
    written = CMtz::ccp4_lwrefl(OutputMtz, row.data(), OutputColumns.data(), ncol, j) == 1;
  }
  const std::string unfit = written ? UnfitResolution(OutputMtz) : std::string();
  written = written && unfit.empty() && CMtz::MtzPut(OutputMtz, " ") == 1;
  FreeOutput(!written);
  if (written) return;
  if (status == nullptr) FatalStop(unfit.empty() ? "LWCLOS: failed to write output file" : unfit);
  *status = -1;
  ErrorBox("Error writing MTZ file " + OutputFileName + (unfit.empty() ? std::string() : "\n" + unfit));
}

namespace {
const StartValue kStartValues[] = {MtzFileColumns,       MtzColumnLookup,       MtzRecord,
                                   MtzSelectedValues,    MtzReportMissingLabel, FreeRFlagPresent,
                                   ReservedPhaseColumns, OutputFileName};
}  // namespace

void ResetMtzFiles() {
  FreeInput();
  FreeOutput(false);
  RestoreStartValues(kStartValues);
}

}  // namespace ket
