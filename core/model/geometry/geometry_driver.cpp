#include "core/model/geometry/geometry_driver.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/sub_directive_keywords.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/hydrogen_arrays.hpp"
#include "core/blocks/model_blocks.hpp"
#include "core/blocks/molcom.hpp"
#include "core/model/atoms/atom_range_selection.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"
#include "core/model/geometry/distances_angles.hpp"
#include "core/model/geometry/geometry_job_data.hpp"
#include "core/model/geometry/geometry_tables.hpp"
#include "core/model/geometry/limit_listings.hpp"
#include "core/model/geometry/line_plane_listings.hpp"
#include "core/model/geometry/line_plane_relations.hpp"
#include "core/model/geometry/plane_line_definitions.hpp"
#include "core/model/geometry/projection_plot.hpp"
#include "core/model/geometry/torsion_angles.hpp"

namespace ket {

std::set<std::string> GeometryCifFilesWritten;

namespace {

const StartValue kStartValues[] = {GeometryCifFilesWritten};

constexpr std::size_t kInstructionLength = 80;
constexpr int kAllocate = 1;
constexpr int kRelease = 2;
constexpr int kScratchStatus = 1;
constexpr int kUnknownStatus = 0;
constexpr int kFormatted = 1;
constexpr int kUnformatted = 2;

// What a command leaves for the next line.
enum class Next {
  kResetSelection,  // the selection is consumed: back to the reset
  kKeepSelection,   // read the next line with the selection as it is
  kEnd,             // the job ends (arrays released)
  kReturn,          // the job returns at once (arrays stay allocated)
};

struct Driver {
  int& status;
  std::string rest;  // the line after its keyword
  Next next = Next::kResetSelection;
};

void GiveCorrectInformation() { WriteListingLine(" Warning! (DunaGeom) Give correct information!"); }
void StatusWarning(int status) { WriteListingLine(" Warning! (DunaGeom) ier:" + EditI(status, 5)); }

void ResetSelection() {
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) CentreSelection(atom) = 0;
  geometry::AtomSelection.Count = 0;
  for (auto* table : {&GeometryLineTable.Selected, &GeometryPlaneTable.Selected}) table->fill(0);
  GeometryLineTable.SelectedCount = 0;
  GeometryPlaneTable.SelectedCount = 0;
}

// The first word of the rest (the name) and what follows it (the description).
void NameAndDescription(const std::string& rest, std::string& name, std::string& description) {
  std::string text = rest;
  int rest_length = 0, word_length = 0;
  TakeFirstWord(text, rest_length, name, word_length);
  name = FitText(name, kGeometryNameLength);
  description = rest_length > 0 ? FitText(text, kGeometryDescriptionLength) : std::string();
}

// Up to `wanted` numbers of the rest; -1 when the text holds a word that is no number.
int ReadNumbers(const std::string& rest, std::array<float, kReadNumbersCount>& reals,
                std::array<int, kReadNumbersCount>& integers, int wanted) {
  std::string text = rest;
  int count = 0;
  int request = wanted;
  integers.fill(0);
  ReadNumbersFromText(text, reals, integers, count, request);
  return request == -1 ? -1 : count;
}

bool HaveAtoms() { return geometry::AtomSelection.Count >= 1; }

// --- Commands ---

void AtomCommand(Driver& d) {
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) CentreSelection(atom) = 0;
  if (TrimmedLength(d.rest) == 0) {
    for (int atom = 1; atom <= WorkingAtomCount; ++atom) CentreSelection(atom) = 1;
  } else {
    AtomRangeInstruction.Text = FitText(d.rest, kInstructionLength);
    AtomRangeInstruction.Position = 1;
    ParseAtomRangeKeywords(0, d.status);
    if (d.status != 0) {
      StatusWarning(d.status);
      d.next = Next::kKeepSelection;
      return;
    }
  }
  bool full = false;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    if (CentreSelection(atom) == 0) continue;
    if (!AppendToAtomSelection(atom)) full = true;
  }
  if (full) {
    WriteListingLine(" Warning! (DunaGeom) the selection holds at most " + std::to_string(GeometryAtomSource.size()) +
                     " atoms: the rest is left out");
  }
  d.next = Next::kKeepSelection;
}

template <class Table>
void SelectByName(Driver& d, Table& table) {
  d.next = Next::kKeepSelection;
  std::string name, description;
  NameAndDescription(d.rest, name, description);
  const std::string wanted = TrimmedBothEnds(name);
  if (wanted.empty() || table.Count == 0) {
    StatusWarning(d.status);
    return;
  }
  for (int n = 1; n <= table.Count; ++n) {
    if (TrimmedBothEnds(table.Name(n)) != wanted) continue;
    table.SelectedCount = std::min(table.SelectedCount + 1, 2);
    table.Selected(table.SelectedCount) = n;
    return;
  }
  StatusWarning(d.status);
}

void LineCommand(Driver& d) { SelectByName(d, GeometryLineTable); }
void PlaneCommand(Driver& d) { SelectByName(d, GeometryPlaneTable); }

// A command that needs at least one selected atom and a name for what it defines.
void NamedDefinition(Driver& d, void (*define)(std::string_view, std::string_view)) {
  if (!HaveAtoms()) return GiveCorrectInformation();
  std::string name, description;
  NameAndDescription(d.rest, name, description);
  define(name, description);
}

void ThreeAtomPlaneCommand(Driver& d) {
  NamedDefinition(d, [](std::string_view n, std::string_view t) { PlaneThroughThreeAtoms(n, t, 0); });
}
void NormalPlaneCommand(Driver& d) {
  if (GeometryLineTable.Selected(1) == 0) return GiveCorrectInformation();
  NamedDefinition(d, PlaneNormalToLine);
}
void LeastSquaresPlaneCommand(Driver& d) {
  NamedDefinition(d, [](std::string_view n, std::string_view t) { DefineLeastSquaresPlane(n, t, 0); });
}
void LeastSquaresLineCommand(Driver& d) { NamedDefinition(d, DefineLeastSquaresLine); }

void ProjectionCommand(Driver&) { HaveAtoms() ? PlotProjectionOnPlane() : GiveCorrectInformation(); }
void TorsionCommand(Driver&) { HaveAtoms() ? ListTorsionAngles() : GiveCorrectInformation(); }

void PlanesAngleCommand(Driver&) {
  const auto& p = GeometryPlaneTable;
  p.Count >= 1 && p.Selected(1) != 0 && p.Selected(2) != 0 ? AngleBetweenPlanes() : GiveCorrectInformation();
}
void LinePlaneAngleCommand(Driver&) {
  const bool ready = GeometryPlaneTable.Count >= 1 && GeometryLineTable.Count >= 1 &&
                     GeometryLineTable.Selected(1) != 0 && GeometryPlaneTable.Selected(1) != 0;
  ready ? AngleLineToPlane() : GiveCorrectInformation();
}
void LinesAngleCommand(Driver&) {
  const auto& l = GeometryLineTable;
  l.Count >= 1 && l.Selected(1) != 0 && l.Selected(2) != 0 ? AngleBetweenLines() : GiveCorrectInformation();
}
void PlaneDistancesCommand(Driver&) {
  HaveAtoms() && GeometryPlaneTable.Count >= 1 && GeometryPlaneTable.Selected(1) != 0 ? ListDistancesFromPlane()
                                                                                      : GiveCorrectInformation();
}
void LineDistancesCommand(Driver&) {
  HaveAtoms() && GeometryLineTable.Count >= 1 && GeometryLineTable.Selected(1) != 0 ? ListDistancesFromLine()
                                                                                    : GiveCorrectInformation();
}
void MeanPointCommand(Driver&) {
  if (!HaveAtoms()) return GiveCorrectInformation();
  std::array<float, 3> mean{}, esd{};
  MeanPointOfSelection(" ", mean, esd);
}

// "angl" and "dist": the limits 0.2 and 1.7 unless numbers follow.
void Limits(const Driver& d, float& lower, float& upper) {
  lower = 0.2f;
  upper = 1.7f;
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  const int count = ReadNumbers(d.rest, reals, integers, 2);
  if (count >= 1) lower = reals[0];
  if (count >= 2) upper = reals[1];
}
void AnglesCommand(Driver& d) {
  float lower = 0.0f, upper = 0.0f;
  Limits(d, lower, upper);
  ListAnglesAroundAtoms(lower, upper);
}
void DistancesCommand(Driver& d) {
  float lower = 0.0f, upper = 0.0f;
  Limits(d, lower, upper);
  ListDistancesWithinLimits(lower, upper);
}

void ResetCommand(Driver&) { ClearGeometryLinesAndPlanes(); }
void ShowCommand(Driver&) {
  for (int n = 1; n <= GeometryLineTable.Count; ++n) PrintGeometryLine(n);
  for (int n = 1; n <= GeometryPlaneTable.Count; ++n) PrintGeometryPlane(n, 1);
}

// Opens the results table unless it is open; false after a failed open.
bool OpenTable(Driver& d) {
  if (GeometryJobSettings.TableOpen != 0) return true;
  GeometryJobSettings.TableRecordCount = 0;
  d.status = OpenGeometryTable();
  if (d.status != 0) return false;
  GeometryJobSettings.TableOpen = 1;
  return true;
}

void SaveCommand(Driver& d) {
  if (!OpenTable(d)) {
    StatusWarning(d.status);
    d.next = Next::kKeepSelection;
  }
}

// The end record, the tables printed, the file closed.
void FinishTable() {
  const int end = 0;
  UnitWriteRecord(kGeometryTableUnit, &end, sizeof end);
  WriteGeometryTables();
  UnitClose(kGeometryTableUnit);
  GeometryJobSettings.TableOpen = 0;
}

void TableCommand(Driver& d) {
  if (GeometryJobSettings.TableOpen == 0) return GiveCorrectInformation();
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  const int count = ReadNumbers(d.rest, reals, integers, 3);
  for (int k = 1; k <= std::max(count, 0) && k <= 3; ++k) GeometryJobSettings.TableOptions(k) = integers[k - 1];
  FinishTable();
}

// The structure's ".bin" work-file name with "cif" after its ".".
std::string GeometryCifName() {
  const std::string bin = TrimmedText(WorkFileNames(1));
  const auto dot = bin.rfind(".bin");
  return dot == std::string::npos ? std::string("cif") : bin.substr(0, dot + 1) + "cif";
}

void CifCommand(Driver& d) {
  if (!OpenTable(d)) return GiveCorrectInformation();
  const std::string name = GeometryCifName();
  // Never over a file that this run did not write, above all the imported structure file.
  std::error_code error;
  if (std::filesystem::exists(name, error) && !GeometryCifFilesWritten.count(name)) {
    d.status = iostat::kCannotOpen;
  } else {
    int iostat = 0;
    OpenUnit(kGeometryCifUnit, name, kUnknownStatus, kFormatted, iostat);
    d.status = iostat;
  }
  if (d.status != 0) {
    WriteListingLine(" geom error:" + EditI(d.status, 5));
    d.next = Next::kReturn;
    return;
  }
  GeometryCifFilesWritten.insert(name);
  CifGeometryOutput = 1;
  GeometryJobSettings.TableOpen = 1;
  GeometryJobSettings.TableOptions(1) = 1;
}

// "calc": the point at a distance from the first of two selected atoms towards the second.
void PointCommand(Driver& d) {
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  const int count = ReadNumbers(d.rest, reals, integers, 0);
  if (geometry::AtomSelection.Count != 2 || count != 1 || !PointAlongAtomPair(reals[0])) GiveCorrectInformation();
}

void Calculation(Driver& d, int mode) {
  std::array<float, kReadNumbersCount> reals{};
  std::array<int, kReadNumbersCount> integers{};
  const int count = ReadNumbers(d.rest, reals, integers, 4);
  for (int k = 1; k <= 4; ++k) GeometryLimits(k) = k <= count ? reals[k - 1] : 0.0f;
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    if (atom <= SymmetryCode.size()) SymmetryCode(atom) = 1555;
    if (atom <= SourceAtom.size()) SourceAtom(atom) = atom;
  }
  const int bonds = AtomBondList.allocated() ? std::max(AtomBondList(1), 0) : 0;
  if (WorkingBondList.allocated()) {
    WorkingBondList(1) = bonds;
    for (int k = 2; k <= 3 * bonds + 1; ++k) WorkingBondList(k) = AtomBondList(k);
  }
  int group = 0;
  BuildBondedNeighbourTable(group);
  int what = mode == kGeometryLong ? kGeometryDistancesOnly : kGeometryDistancesAndAngles;
  std::vector<int> codes(static_cast<std::size_t>(WorkingAtomCount) + 1, 0);
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) {
    codes[static_cast<std::size_t>(atom)] = AtomSpeciesCode(atom);
    AtomSpeciesCode(atom) = std::abs(AtomSpeciesCode(atom)) / 10000;
    PartnerSelection(atom) = CentreSelection(atom);
  }
  int once = 1, table = 1;
  CalculateDistancesAndAngles(mode, once, what, table);
  for (int atom = 1; atom <= WorkingAtomCount; ++atom) AtomSpeciesCode(atom) = codes[static_cast<std::size_t>(atom)];
}
void ShortCommand(Driver& d) { Calculation(d, kGeometryShort); }
void AnyCommand(Driver& d) { Calculation(d, kGeometryAny); }
void LongCommand(Driver& d) { Calculation(d, kGeometryLong); }
void EndCommand(Driver& d) { d.next = Next::kEnd; }

using GeometryKeyword = SubDirectiveKeyword<Driver>;

// Tried in this order; the first match wins.
constexpr GeometryKeyword kGeometryKeywords[] = {
    {"atom", 4, AtomCommand},
    {"line", 4, LineCommand},
    {"plan", 4, PlaneCommand},
    {"p3p", 3, ThreeAtomPlaneCommand},
    {"pnr", 3, NormalPlaneCommand},
    {"pqm", 3, LeastSquaresPlaneCommand},
    {"prz", 3, ProjectionCommand},
    {"rqm", 3, LeastSquaresLineCommand},
    {"tor", 3, TorsionCommand},
    {"app", 3, PlanesAngleCommand},
    {"arp", 3, LinePlaneAngleCommand},
    {"all", 3, LinesAngleCommand},
    {"dpa", 3, PlaneDistancesCommand},
    {"dra", 3, LineDistancesCommand},
    {"pm", 2, MeanPointCommand},
    {"angl", 4, AnglesCommand},
    {"dist", 4, DistancesCommand},
    {"rese", 4, ResetCommand},
    {"show", 4, ShowCommand},
    {"save", 4, SaveCommand},
    {"tabl", 4, TableCommand},
    {"cif", 3, CifCommand},
    {"calc", 4, PointCommand},
    {"short", 5, ShortCommand},
    {"any", 3, AnyCommand},
    {"long", 4, LongCommand},
    {"end", 3, EndCommand},
};

void StartJob(int& status) {
  GeometryJobSettings = GEOMETRY_JOB_SETTINGS_TYPE{};
  status = 0;
  StartGeometryRandomState();
  HydroCapacity = AtomCapacity;
  AllocBuildStuff(kAllocate);
  AllocHydroStuff(kAllocate);
}

void EndJob() {
  if (CifGeometryOutput == 0 && GeometryJobSettings.TableOpen == 0) {
    WriteListingLine(" " + std::string(78, '-'));
  } else if (GeometryJobSettings.TableOpen != 0) {
    FinishTable();
  }
  AllocBuildStuff(kRelease);
  AllocHydroStuff(kRelease);
}

}  // namespace

void RunDistancesAngles(int mode, int& status) {
  StartJob(status);
  if (mode == kGeometryRunLines) {
    WriteListingLine(" " + std::string(78, '-'));
    WriteListingLine("");
    WriteListingLine(" Geometry  calculations");
    WriteListingLine("");
  }
  while (true) {
    ResetSelection();
    if (mode == kGeometryPrepareOnly) return;
    Driver driver{status, std::string(), Next::kKeepSelection};
    while (driver.next == Next::kKeepSelection) {
      std::string line;
      // The stream always ends with "end"; a stream that stops short ends the job all the same.
      if (UnitReadLine(kGeometryInstructionUnit, line, kInstructionLength) != 0) {
        EndJob();
        return;
      }
      line = FitText(line, kInstructionLength);
      ToLowerCase(line);
      if (TrimmedLength(line) == 0) break;
      if (line.rfind("abor", 0) == 0) return;
      if (line.rfind("end", 0) == 0 || line.rfind("##", 0) == 0) {
        EndJob();
        return;
      }
      if (line[0] == '?' || line.rfind("help", 0) == 0) return;
      int length = 0;
      TidyText(line, length);
      std::string keyword;
      int rest_length = 0, keyword_length = 0;
      TakeFirstWord(line, rest_length, keyword, keyword_length);
      driver.rest = rest_length > 0 ? line.substr(0, std::min<std::size_t>(line.size(), kInstructionLength - 1)) : "";
      driver.next = Next::kResetSelection;
      const GeometryKeyword* entry = MatchSubDirective(kGeometryKeywords, keyword);
      if (entry == nullptr) {
        GiveCorrectInformation();
      } else {
        entry->handle(driver);
      }
    }
    if (driver.next == Next::kEnd) {
      EndJob();
      return;
    }
    if (driver.next == Next::kReturn) return;
  }
}

void ResetGeometryDriver() { RestoreStartValues(kStartValues); }

}  // namespace ket
