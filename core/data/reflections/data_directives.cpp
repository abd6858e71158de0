#include "core/data/reflections/data_directives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/cell_content.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/sub_directive_keywords.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/crystal/spg_list.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/data/normalisation/cell_content_input.hpp"
#include "core/data/reflections/mtz_file.hpp"
#include "core/data/reflections/mtz_input.hpp"
#include "core/data/normalisation/normalisation.hpp"
#include "core/data/reflections/reflection_file.hpp"
#include "core/data/reflections/reflection_utils.hpp"
#include "core/output/display_cell.hpp"
#include "core/base/services/bridge.hpp"
#include "core/data/space_group_search/crystal_system_check.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int PhaseInputMode = 0;
int CalculatedDataSwitch = 0;

int SpaceGroupMode = -1;
int SpaceGroupScan = 0;
int CheckDistribution = 0;
int NoSpaceGroupFlag = 0;
int SpaceGroupGiven = 0;

std::string MtzFileName;
int ReflectionInputFromFile = 0;
int FormatGuessFlag = 0;
int ReflectionsPerLine = 1;
FixedArray<int, 3, 3> ReindexMatrix;
int ReindexFlag = 0;
int MtzInputFlag = 0;
int AddedReflectionCount = 0;
int MtzLabelsPreset = 0;
int MtzLabelCount = 0;
FixedArray<std::string, kMtzLabelSlots> MtzColumnLabels;
std::string AdditionalLabelText;
int ReflectionDirectivesGiven = 0;
int IntensityKindGiven = 0;
int ElimFlag = 0;
float ElimValue = 0.0f;
int LayerPlotRequest = 0;

int RadiationCode = 1;
float Wavelength = 0.71073f;

int KnownPhasesFromFile = 0;
float OmitListRequest = 0.0f;
float HkcExportRequest = 0.0f;
int PhaseFileRequest = 0;
int FragmentSetting = 0;

int SizeGiven = -99;
int ProteinSetting = 0;
int BiasCorrectionSetting = -1;
int GenerateUnobservedSetting = -1;
int RenormalisationSwitch = 0;
int RenormalisationRequest = -99;
int LowAngleCorrectionSwitch = 0;
int LowAngleCorrectionRequest = -99;
float LowAngleLimit = 5.0f;
int PseudoTranslationSetting = -1;
int AnomalousWilsonSwitch = 1;
int LargestESortSwitch = 1;
int NativeFlag = 0;
int PrintLevel = 0;
int ListLength = 10;
float UserOverallB = 0.0f;
int UserOverallBFlag = -1;
int StrongReflectionRequest = 0;
float EMinSetting = -99.0f;
float PdbBSetting = -1.0f;
int ECutoffFlag = 0;
float ECutoff = 4.5f;
float RhoLimit = 1.0e8f;
float LowResolutionCut = 99999.0f;
float GroupRThreshold = 0.3f;
float StrongEThreshold = 1.2f;
float WeakEThreshold = 0.3f;
int StatSettingCount = 10;
FixedArray<float, 3> StatSettingValues;
float RhoMin = 0.0f;
int NormalisationDefaultsSet = 0;
int ElectronFactorsReady = 0;
int WilsonPlotDone = 0;
int SpaceGroupReportFlag = 1;
int RhombohedralAxesFlag = 0;
FixedArray<int, 10> FilterFlags;
FixedArray<float, 10> FilterValues;
int FilterPairCount = 0;
float FilterValue1 = 9999.0f, FilterValue2 = 0.0f, FilterValue3 = 0.0f;
FixedArray<int, 5> NormSelection;
FixedArray<int, 5> NormIndices;
int NormIndexCount = 0;
int NormSelectionFlag = 0;
FixedArray<int, 31> AnomalousScatteringSwitches;

FixedArray<float, 13> DataCellRecord;
FixedArray<float, 7> CellSigmas;
FixedArray<int, 3> OriginShift;
int CellGiven = 0;
int ContentGiven = 0;
int ContentDirectiveGiven = 0;
int ContentFromDirective = 0;
int HetAtomsGiven = 0;
int HetGroupsGiven = 0;
std::string HetGroupText;
std::string IsotopeText;
int MoleculeCount = -1;
float ContentScale = 1.0f;
int ContentEstimateKind = 0;
float ContentEstimateValue = 0.0f;
int SequenceFlag = 0;
std::string SequenceFileName;
FixedArray<int, kMaxSpecies> SecondSpeciesTable;

std::vector<DeclaredSpecies> AnomalousSpecies;
std::vector<DeclaredSpecies> DerivativeSpecies;
std::vector<SfacEntry> SfacSpecies;
int UseSpecies = 0;
int WavelengthCount = 0;
FixedArray<int, kMaxWavelengths> WavelengthMarks;
int CurrentDerivative = 0;
int DerivativeDataSetKind = 0;
int DerivativeAnomalousFlag = 0;

int RefmacProgramFound = 0;
int DataKindCopy = 0;

void ResetDataDirectiveSettings() {
  FormatGuessFlag = 0;
  DataKind = 0;
  ObservedDataKind = 2;
  SigmaLevel = 1;
  SpaceGroupMode = -1;
  CheckDistribution = 0;
  NoSpaceGroupFlag = 0;
  SpaceGroupGiven = 0;
  CalculatedDataSwitch = 0;
  KnownPhasesMode = 0;
  KnownPhasesFromFile = 0;
  RadiationCode = 1;
  Wavelength = 0.71073f;
  ReindexMatrix = FixedArray<int, 3, 3>();
  for (int i = 1; i <= 3; ++i) ReindexMatrix(i, i) = 1;
  ReindexFlag = 0;
  SizeGiven = -99;
  ProteinSetting = 0;
  BiasCorrectionSetting = -1;
  GenerateUnobservedSetting = -1;
  RenormalisationSwitch = 0;
  RenormalisationRequest = -99;
  LowAngleCorrectionSwitch = 0;
  LowAngleCorrectionRequest = -99;
  LowAngleLimit = 5.0f;
  PseudoTranslationSetting = -1;
  AnomalousWilsonSwitch = 1;
  LargestESortSwitch = 1;
  NativeFlag = 0;
  TwinData = 0;
  OmitListRequest = 0.0f;
  HkcExportRequest = 0.0f;
  PhaseFileRequest = 0;
  FragmentSetting = 0;
  ReflectionsPerLine = 1;
  PrintLevel = 0;
  ListLength = 10;
  UserOverallB = 0.0f;
  UserOverallBFlag = -1;
  StrongReflectionRequest = 0;
  EMinSetting = -99.0f;
  PdbBSetting = -1.0f;
  ECutoffFlag = 0;
  ElimFlag = 0;
  HighResolutionLimit = -99999.0f;
  RhoLimit = 1.0e8f;
  LowResolutionCut = 99999.0f;
  GroupRThreshold = 0.3f;
  StrongEThreshold = 1.2f;
  WeakEThreshold = 0.3f;
  WeakReflectionCount = 1000;
  RandomSeed = 67543;
  StatSettingCount = 10;
  StatSettingValues(1) = 0.01f;
  StatSettingValues(2) = 10.0f;
  StatSettingValues(3) = 10.0f;
  RhoMin = 0.0f;
  MoleculeCount = -1;
  ContentScale = 1.0f;
  for (int k = 1; k <= kMaxSpecies; ++k) {
    SpeciesCellCount(k) = 0;
    SecondSpeciesTable(k) = 0;
    ContentItemFlags(k) = 0;
  }
  AnomalousSpecies.clear();
  DerivativeSpecies.clear();
  SfacSpecies.clear();
  UseSpecies = 0;
  WavelengthCount = 0;
  WavelengthMarks = FixedArray<int, kMaxWavelengths>();
  DerivativeCount = 0;
  CurrentDerivative = 0;
  DerivativeDataSetKind = 0;
  DerivativeAnomalousFlag = 0;
  FilterFlags(1) = -1;
  FilterFlags(2) = 0;
  for (int i = 3; i <= 10; ++i) FilterFlags(i) = -1;
  FilterValues = FixedArray<float, 10>();
  FilterPairCount = 0;
  FilterValue1 = 9999.0f;
  NormSelection = FixedArray<int, 5>();
  NormIndices = FixedArray<int, 5>();
  NormIndexCount = 0;
  NormSelectionFlag = 0;
  for (int i = 1; i <= 31; ++i) AnomalousScatteringSwitches(i) = 1;
  for (int i = 1; i <= 6; ++i) DataCellRecord(i) = 0.0f;
  CellGiven = 0;
  ContentGiven = 0;
  ContentDirectiveGiven = 0;
  ContentFromDirective = 0;
  HetAtomsGiven = 0;
  HetGroupsGiven = 0;
  HetGroupText.clear();
  IsotopeText.clear();
  ContentEstimateKind = 0;
  ContentEstimateValue = 0.0f;
  MtzInputFlag = 0;
  MtzLabelsPreset = 0;
  MtzLabelCount = 0;
  for (int i = 1; i <= kMtzLabelSlots; ++i) MtzColumnLabels(i).clear();
  SequenceFlag = 0;
  OverallScale = -99.9f;
  ReflectionInputFromFile = 0;
  ReflectionDirectivesGiven = 0;
  IntensityKindGiven = 0;
  for (int i = 1; i <= 3; ++i) ExtendedMaxIndex(i) = 0;
  NormalisationDefaultsSet = 0;
  BeyondHighResolution = 0;
  DoubtfulLinesWarned = {};
  BeyondLowResolution = 0;
  ElectronFactorsReady = 0;
  WilsonPlotDone = 0;
  RhombohedralAxesFlag = 0;
  SpaceGroupReportFlag = 1;
}

namespace {

bool Starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The numbers of a rest of line: up to 40 reals with their integer parts. false when a word is no
// number.
struct Numbers {
  FixedArray<float, 40> reals;
  FixedArray<int, 40> integers;
  int count = 0;
};
bool ReadNumbers(std::string text, Numbers& numbers) {
  int request = 0;
  ReadNumbersFromText(text, std::span<float>(&numbers.reals(1), 40), std::span<int>(&numbers.integers(1), 40),
                      numbers.count, request);
  return request >= 0;
}

// The trailing 3x3 index matrix of a file keyword, when nine integers end the rest.
void TakeReindexMatrix(std::string& rest) {
  int length = 0;
  DirectiveLine = rest;
  TakeTrailingIntMatrix(rest, length);
  if (TrailingMatrixGiven == 1) {
    ReindexMatrix = TrailingIntMatrix;
    ReindexFlag = 1;
  }
  rest = TrimmedText(rest);
}

bool HasSeparator(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

// The reflection-file name under the directory rule of the "path" directive: a bare name is
// taken from that directory; a name with its own directory is read as named (its directory
// becomes the path when none is set).
std::string ApplyDirectivePath(const std::string& name) {
  const bool long_path = TrimmedLength(DirectivePath) > 1;
  if (!HasSeparator(name)) return long_path ? TrimmedText(DirectivePath) + "/" + name : name;
  if (!long_path) DirectivePath = name.substr(0, name.find_last_of("/\\") + 1);
  return name;
}

// A species symbol code of the first n characters of a lower-cased word.
int CodeOf(const std::string& word, std::size_t n) { return SpeciesSymbolCode(LowerCaseCopy(word).substr(0, n)); }

// The state that the reader of the data sub-directive lines shares with the handlers of the
// keywords.
struct DataLineReader {
  std::span<const std::string> lines;
  int lines_read = 0;  // the lines taken so far, the one being read included
  int line_index = 0;  // the position of the line being read (its continuation lines follow it)
  // The line being read: as read (at most 256 characters), and its rest after the keyword,
  // trimmed, as given and lower-cased.
  std::string original;
  std::string rest;
  std::string rest_lower;
  int line_status = 0;  // -10 faulty arguments, -20 an unknown keyword
  std::string why;      // what is wrong with a faulty line, when a value is impossible
  // What the lines hand back besides the settings.
  std::string reflection_format;
  std::string known_phases_model_file;
  int calc_model_flag = 0;
  int refmac_phases_flag = 0;
  int unknown_phases_flag = 0;
  int sf_program_files_flag = 0;
  int reflection_lines = 0;
};

using DataKeyword = SubDirectiveKeyword<DataLineReader>;

// A line whose values are impossible: faulty, with the reason.
void Refuse(DataLineReader& r, std::string why) {
  r.line_status = -10;
  r.why = " " + std::move(why);
}

// "spac": a symbol, "scan", "auto", or a crystal system (the monoclinic one with its unique axis).
void SpaceGroupLine(DataLineReader& r) {
  if (r.rest.empty()) {
    r.line_status = -10;
    return;
  }
  if (Starts(r.rest_lower, "scan")) {
    SpaceGroupScan = 1;
    return;
  }
  if (Starts(r.rest_lower, "auto")) {
    SpaceGroupMode = 0;
    return;
  }
  std::string words = r.rest_lower;
  std::string first;
  int rl = 0;
  int wl = 0;
  TakeFirstWord(words, rl, first, wl);
  const std::string f4 = first.substr(0, 4);
  if (f4 == "tric") SpaceGroupMode = 10;
  else if (f4 == "orth") SpaceGroupMode = 14;
  else if (f4 == "tetr") SpaceGroupMode = 15;
  else if (f4 == "hexa") SpaceGroupMode = 16;
  else if (f4 == "cubi") SpaceGroupMode = 17;
  else if (f4 == "rhom") SpaceGroupMode = 18;
  else if (f4 == "mono") {
    SpaceGroupMode = 12;
    const std::string axis = TrimmedText(words);
    if (!axis.empty()) {
      if (axis == "a") SpaceGroupMode = 11;
      else if (axis == "b") SpaceGroupMode = 12;
      else if (axis == "c") SpaceGroupMode = 13;
      else {
        SpaceGroupMode = -99;
        r.line_status = -10;
      }
    }
  } else {
    SpaceGroupMode = -1;
    std::string symbol = r.rest_lower.substr(0, kSpaceGroupSymbolLength);
    symbol.resize(kSpaceGroupSymbolLength, ' ');
    int found = 0;
    FindSpaceGroupInSpgFile(symbol, found);
    if (found != 0 || SpgNumber == 0) {
      r.line_status = -10;
    } else {
      SymmetryData.SpaceGroupSymbol = symbol.substr(0, kSpaceGroupSymbolLength);
      SpaceGroupGiven = 1;
    }
  }
}

// What ParseCellContent returns for a number of atoms that no cell holds.
constexpr int kImpossibleAtomCount = -2;

void RefuseAtomCount(DataLineReader& r) {
  Refuse(r, "the number of atoms of one species must lie between 0 and " + std::to_string(kMaxSpeciesCellCount));
}

// The cell content of "cont", given as species and counts, or of "formu", as a chemical formula.
void TakeCellContent(DataLineReader& r, bool formula) {
  std::string content = r.rest_lower;
  int formula_status = 0;
  if (formula) {
    ParseChemicalFormula(r.rest, formula_status, nullptr, &content);
    content = LowerCaseCopy(content);
  }
  int count = 0;
  std::string word;
  if (formula_status == 0) ParseCellContent(content, word, ContentItemFlags, 0, count);
  if (count == kImpossibleAtomCount) {
    RefuseAtomCount(r);
  } else if (formula_status != 0 || count <= 0) {
    r.line_status = -10;
  } else {
    SpeciesCount = count;
    ContentGiven = 1;
    ContentDirectiveGiven = 1;
    ContentFromDirective = 1;
  }
}
void ContentLine(DataLineReader& r) { TakeCellContent(r, false); }
void FormulaLine(DataLineReader& r) { TakeCellContent(r, true); }

void IsotopeLine(DataLineReader& r) {
  if (r.rest.empty()) r.line_status = -10;
  else IsotopeText = r.rest.substr(0, 80);
}

// "sfac": a species and its 18 scattering-factor values; a "=" continues them on the next line.
void SfacLine(DataLineReader& r) {
  SfacEntry entry;
  std::string words = r.rest_lower;
  std::string species;
  int rl = 0;
  int wl = 0;
  TakeFirstWord(words, rl, species, wl);
  entry.code = CodeOf(species, 2);
  const int n_lines = static_cast<int>(r.lines.size());
  int values = 0;
  while (values < kMaxSpecies) {
    std::string word;
    TakeFirstWord(words, rl, word, wl);
    if (word.empty()) break;
    if (word == "=") {
      if (r.lines_read >= n_lines) break;
      words = LowerCaseCopy(r.lines[r.lines_read].substr(0, 256));
      ++r.lines_read;
      continue;
    }
    int real_status = 0;
    entry.values(++values) = TextToReal(word, real_status);
    if (real_status != 0) break;
  }
  if (species.empty() || values < kMaxSpecies) r.line_status = -10;
  else SfacSpecies.push_back(entry);
}

// "wave": "cu", "mo" or the wavelength in Angstrom.
void WavelengthLine(DataLineReader& r) {
  if (r.rest.empty()) {
    r.line_status = -10;
  } else if (Starts(r.rest_lower, "cu")) {
    RadiationCode = 2;
    Wavelength = 1.54178f;
  } else if (Starts(r.rest_lower, "mo")) {
    RadiationCode = 1;
    Wavelength = 0.71073f;
  } else {
    Numbers numbers;
    if (!ReadNumbers(r.rest, numbers) || numbers.count != 1) {
      r.line_status = -10;
    } else if (!(numbers.reals(1) > 0.0f) || !std::isfinite(numbers.reals(1))) {
      Refuse(r, "the wavelength must be a positive number of Angstrom");
    } else {
      Wavelength = numbers.reals(1);
      RadiationCode = RadiationCodeOfWavelength(Wavelength);
    }
  }
}

// The file name of a file keyword, without the index matrix that may end the line; empty (and
// the line faulty) when no name is given.
std::string FileNameOfLine(DataLineReader& r) {
  std::string name = r.rest;
  TakeReindexMatrix(name);
  if (name.empty()) r.line_status = -10;
  return name;
}

void ReflectionsLine(DataLineReader& r) {
  // A second file would silently replace the first: the job reads one.
  if (++r.reflection_lines > 1) {
    WriteListingLine(" A data job reads one reflection file: this is its second reflections line.");
    r.line_status = -10;
    return;
  }
  const std::string name = FileNameOfLine(r);
  if (name.empty()) return;
  // "refl follow": the reflections follow in the directive file, where the parser left them.
  if (LowerCaseCopy(name) == "follow") ReflectionFileName = "card reader";
  else ReflectionFileName = ApplyDirectivePath(name);
  ReflectionInputFromFile = 1;
  ReflectionDirectivesGiven = 1;
}

void SequenceLine(DataLineReader& r) {
  const std::string name = FileNameOfLine(r);
  if (name.empty()) return;
  SequenceFileName = name;
  ReflectionInputFromFile = 1;
  SequenceFlag = 1;
}

// "mtz" names the primary file and "addm" the added one, whatever their order; the directory of
// either becomes the path.
void TakeMtzInput(const std::string& name) {
  MtzInputFlag = 1;
  ReflectionInputFromFile = 1;
  if (HasSeparator(name)) DirectivePath = name.substr(0, name.find_last_of("/\\") + 1);
}

void MtzLine(DataLineReader& r) {
  const std::string name = FileNameOfLine(r);
  if (name.empty()) return;
  ReflectionFileName = name;
  MtzFileName = name;
  TakeMtzInput(name);
}

void AddedMtzLine(DataLineReader& r) {
  const std::string name = FileNameOfLine(r);
  if (name.empty()) return;
  AddedMtzFileName = name;
  AddedReflectionCount = 1;
  TakeMtzInput(name);
}

// "ori": the nine integers of the index matrix, row by row.
void IndexMatrixLine(DataLineReader& r) {
  Numbers numbers;
  if (!ReadNumbers(r.rest, numbers) || numbers.count != 9) {
    r.line_status = -10;
  } else {
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) ReindexMatrix(i, j) = numbers.integers(3 * (i - 1) + j);
    ReindexFlag = 1;
  }
}

// "lab": the MTZ column labels, at least five.
void LabelsLine(DataLineReader& r) {
  for (int i = 1; i <= kMtzLabelSlots; ++i) MtzColumnLabels(i).clear();
  std::string words = r.rest;
  int labels = 0;
  while (labels < kMtzLabelSlots) {
    std::string word;
    int rl = 0;
    int wl = 0;
    TakeFirstWord(words, rl, word, wl);
    if (word.empty()) break;
    MtzColumnLabels(++labels) = word.substr(0, 30);
    if (rl < 0) break;
  }
  if (labels < 5) {
    r.line_status = -10;
  } else {
    MtzLabelsPreset = 1;
    MtzLabelCount = labels;
  }
}

void AddedLabelsLine(DataLineReader& r) {
  if (r.rest.empty()) r.line_status = -10;
  else AdditionalLabelText = r.rest;
}

void HetAtomsLine(DataLineReader& r) {
  std::string content = r.rest_lower;
  std::string word;
  int count = 0;
  ParseCellContent(content, word, ContentItemFlags, 1, count);
  if (count == kImpossibleAtomCount) {
    RefuseAtomCount(r);
  } else if (count <= 0) {
    r.line_status = -10;
  } else {
    SpeciesCount = count;
    ContentGiven = 1;
    HetAtomsGiven = 1;
  }
}

void HetGroupsLine(DataLineReader& r) {
  HetGroupText = r.rest;
  ToUpperCase(HetGroupText);
  HetGroupsGiven = 1;
}

// "form": a Fortran format in parentheses (a trailing "k" for phases read with the data), "free"
// or "gues".
void FormatLine(DataLineReader& r) {
  const std::size_t open = r.original.find('(');
  if (open != std::string::npos) {
    std::string format = TrimmedText(r.original.substr(open)).substr(0, kReflectionFormatLength);
    if (!format.empty() && (format.back() == 'k' || format.back() == 'K')) {
      KnownPhasesMode = 1;
      format = TrimmedText(format.substr(0, format.size() - 1));
    }
    r.reflection_format = format;
    ReflectionDirectivesGiven = 1;
  } else if (Starts(r.rest_lower, "free")) {
    r.reflection_format = r.rest.substr(0, kReflectionFormatLength);
  } else if (Starts(r.rest_lower, "gues")) {
    FormatGuessFlag = -1;
  } else {
    r.line_status = -10;
  }
}

void UnknownPhasesLine(DataLineReader& r) { r.unknown_phases_flag = 1; }

// Phases known with the data, or from the model file that the line names.
void KnownPhasesLine(DataLineReader& r) {
  if (r.rest.empty()) {
    KnownPhasesMode = 1;
  } else {
    KnownPhasesMode = 0;
    r.known_phases_model_file = r.rest;
    KnownPhasesFromFile = 1;
  }
}

void RefmacPhasesLine(DataLineReader& r) {
  r.refmac_phases_flag = RefmacProgramFound == 1 ? 1 : 0;
  KnownPhasesLine(r);
}

// Data to be calculated from a model, or phases from the model file that the line names.
void CalculatedDataLine(DataLineReader& r) {
  if (r.rest.empty()) {
    CalculatedDataSwitch = 1;
  } else {
    KnownPhasesMode = 1;
    r.known_phases_model_file = r.rest;
    KnownPhasesFromFile = 1;
    r.calc_model_flag = 1;
  }
}

void LayerPlotLine(DataLineReader&) { LayerPlotRequest = 1; }

void PhaseFileLine(DataLineReader&) {
  PhaseFileRequest = 1;
  FragmentSetting = 2;
}

void EPhaseFileLine(DataLineReader&) { PhaseFileRequest = 2; }
void OmitListLine(DataLineReader&) { OmitListRequest = 1.0f; }
void HkcExportLine(DataLineReader&) { HkcExportRequest = 1.0f; }
void PseudoTranslationLine(DataLineReader&) { PseudoTranslationSetting = 0; }

void TakeObservationKind(int kind) {
  ObservedDataKind = kind;
  IntensityKindGiven = 1;
  ReflectionDirectivesGiven = 1;
}
void IntensitiesLine(DataLineReader&) { TakeObservationKind(2); }
void AmplitudesLine(DataLineReader&) { TakeObservationKind(1); }

void NoProteinLine(DataLineReader&) { ProteinSetting = -1; }
void ProteinLine(DataLineReader&) { ProteinSetting = 1; }

void RenormaliseLine(DataLineReader&) {
  RenormalisationSwitch = 1;
  RenormalisationRequest = 1;
}

void NoRenormaliseLine(DataLineReader&) {
  RenormalisationSwitch = -1;
  RenormalisationRequest = 0;
}

void BiasLine(DataLineReader&) { BiasCorrectionSetting = 1; }
void NoBiasLine(DataLineReader&) { BiasCorrectionSetting = -1; }
void NoUnobservedLine(DataLineReader&) { GenerateUnobservedSetting = -2; }

void LowAngleCorrectionLine(DataLineReader&) {
  LowAngleCorrectionSwitch = 1;
  LowAngleCorrectionRequest = 1;
  RenormalisationSwitch = 1;
}

void NoLowAngleCorrectionLine(DataLineReader&) {
  LowAngleCorrectionSwitch = -1;
  LowAngleCorrectionRequest = 0;
}

// "reso": the limit of the low-angle correction (the first number; 0 when there is none).
void LowAngleLimitLine(DataLineReader& r) {
  Numbers numbers;
  ReadNumbers(r.rest, numbers);
  LowAngleLimit = numbers.reals(1);
}

void NoSigmaLine(DataLineReader&) { SigmaLevel = 0; }
void NeutronLine(DataLineReader&) { RadiationKind = 1; }

void ElectronLine(DataLineReader&) {
  RadiationKind = 2;
  StrongEThreshold = 1.0f;
  RenormalisationSwitch = -1;
  LowAngleCorrectionSwitch = -1;
}

void SfProgramFilesLine(DataLineReader& r) { r.sf_program_files_flag = 1; }
void NoEffectLine(DataLineReader&) {}
void NoLargestESortLine(DataLineReader&) { LargestESortSwitch = 0; }
void NoAnomalousWilsonLine(DataLineReader&) { AnomalousWilsonSwitch = 0; }

// "anom": the anomalous scatterer, its number of atoms and f', f'' for each wavelength.
void AnomalousLine(DataLineReader& r) {
  DataKind = 1;
  ObservedDataKind = 1;
  IntensityKindGiven = 1;
  RenormalisationSwitch = -1;
  LowAngleCorrectionSwitch = -1;
  std::string words = r.rest_lower;
  std::string species;
  int rl = 0;
  int wl = 0;
  TakeFirstWord(words, rl, species, wl);
  Numbers numbers;
  const bool readable = ReadNumbers(words, numbers);
  const int wavelengths = (numbers.count - 1) / 2;
  if (species.empty() || !readable || numbers.count % 2 == 0 || wavelengths > kMaxWavelengths ||
      SpeciesCount >= kMaxSpecies) {
    r.line_status = -10;
    return;
  }
  if (!PossibleAtomCount(numbers.reals(1), numbers.integers(1))) return RefuseAtomCount(r);
  DeclaredSpecies declared;
  declared.code = CodeOf(species, 4);
  declared.count = numbers.integers(1);
  for (int w = 1; w <= wavelengths; ++w) {
    declared.pairs(1, w) = numbers.reals(2 * w);
    declared.pairs(2, w) = numbers.reals(2 * w + 1);
    WavelengthMarks(w) = 1;
  }
  if (wavelengths >= 1) {
    declared.fprime = numbers.reals(2);
    declared.fdoubleprime = numbers.reals(3);
  }
  AnomalousSpecies.push_back(declared);
  const int k = ++SpeciesCount;
  SpeciesSymbolCodes(k) = declared.code;
  SpeciesSymbols(k) = species.substr(0, kSpeciesSymbolLength);
  SpeciesCellCount(k) = declared.count;
  ContentItemFlags(k) = 1;
  ContentGiven = 1;
  WavelengthCount = wavelengths;
}

// "der": the heavy-atom species of a derivative, its number of atoms and optionally f', f''.
void DerivativeLine(DataLineReader& r) {
  DataKind = 2;
  DerivativeDataSetKind = 3;
  ObservedDataKind = 1;
  IntensityKindGiven = 1;
  std::string words = r.rest_lower;
  std::string species;
  int rl = 0;
  int wl = 0;
  TakeFirstWord(words, rl, species, wl);
  Numbers numbers;
  const bool readable = ReadNumbers(words, numbers);
  // A work-file entry holds the data of at most kMaxDerivatives derivatives.
  if (species.empty() || species.size() > 2 || !readable || (numbers.count != 1 && numbers.count != 3) ||
      DerivativeCount >= kMaxDerivatives) {
    r.line_status = -10;
    return;
  }
  if (!PossibleAtomCount(numbers.reals(1), numbers.integers(1))) return RefuseAtomCount(r);
  DeclaredSpecies declared;
  declared.code = CodeOf(species, 2);
  declared.count = numbers.integers(1);
  if (numbers.count == 3) {
    declared.fprime = numbers.reals(2);
    declared.fdoubleprime = numbers.reals(3);
    DerivativeAnomalousFlag = std::fabs(declared.fprime) >= 0.01f ? 1 : 0;
  }
  AnomalousSpecies.push_back(declared);
  DerivativeSpecies.push_back(declared);
  ++DerivativeCount;
}

// "use": the declared species (a symbol of at most two letters) whose derivative is used.
void UseSpeciesLine(DataLineReader& r) {
  if (r.rest.empty() || TrimmedLength(r.rest) > 2 || r.rest.find(' ') != std::string::npos) r.line_status = -10;
  else UseSpecies = CodeOf(r.rest, 2);
}

void TwinLine(DataLineReader&) {
  TwinData = 1;
  DerivativeCount = 1;
  DerivativeDataSetKind = 2;
}

void NoSpaceGroupLine(DataLineReader&) { NoSpaceGroupFlag = 1; }
void CheckDistributionLine(DataLineReader&) { CheckDistribution = 1; }

// "size": the size class of the structure, xs to xxl or h(ug)e.
void SizeLine(DataLineReader& r) {
  const std::string code = (r.rest_lower + "   ").substr(0, 3);
  SizeGiven = 1;
  const char* const codes[] = {"xs ", "s  ", "m  ", "l  ", "xl ", "xxl", "h  ", "hug"};
  const int classes[] = {1, 2, 3, 4, 5, 6, 7, 7};
  r.line_status = -10;
  for (int i = 0; i < 8; ++i)
    if (!r.rest.empty() && code == codes[i]) {
      StructureType = classes[i];
      r.line_status = 0;
    }
}

// The keywords below take numbers: a rest that is no list of numbers makes the keyword unknown.
using NumbersHandler = void (*)(DataLineReader& r, const Numbers& numbers);

template <NumbersHandler handle>
void WithNumbers(DataLineReader& r) {
  Numbers numbers;
  if (!ReadNumbers(r.rest, numbers)) {
    r.line_status = -20;
    return;
  }
  handle(r, numbers);
}

// One number for a setting; the setting takes the first number even when the count is wrong.
void TakeOneReal(DataLineReader& r, const Numbers& numbers, float& setting) {
  if (numbers.count != 1) r.line_status = -10;
  setting = numbers.reals(1);
}
void TakeOneInteger(DataLineReader& r, const Numbers& numbers, int& setting) {
  if (numbers.count != 1) r.line_status = -10;
  setting = numbers.integers(1);
}

void MolecularWeightLine(DataLineReader& r, const Numbers& numbers) {
  TakeOneReal(r, numbers, ContentEstimateValue);
  ContentEstimateKind = 1;
}

void ResidueCountLine(DataLineReader& r, const Numbers& numbers) {
  TakeOneReal(r, numbers, ContentEstimateValue);
  ContentEstimateKind = 2;
}

void MoleculeCountLine(DataLineReader& r, const Numbers& numbers) { TakeOneInteger(r, numbers, MoleculeCount); }

void ListLengthLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count > 1) r.line_status = -10;
  ListLength = numbers.count == 0 ? -1 : numbers.integers(1);
}

void CellLine(DataLineReader& r, const Numbers& numbers) {
  // A second cell would silently replace the first: the job takes one.
  if (CellGiven == 1) {
    WriteListingLine(" A data job takes one cell: this is its second cell line.");
    r.line_status = -10;
    return;
  }
  if (numbers.count != 6) {
    r.line_status = -10;
    return;
  }
  const std::string problem = CellProblem(std::span<const float, 6>(numbers.reals.data(), 6));
  if (!problem.empty()) {
    Refuse(r, "the " + problem);
    return;
  }
  for (int i = 1; i <= 6; ++i) DataCellRecord(i) = numbers.reals(i);
  for (int i = 1; i <= 7; ++i) DataCellRecord(6 + i) = CellSigmas(i);
  CellGiven = 1;
  SetCellFromRecord(DataCellRecord);
}

// "shif": the origin shift in 24ths.
void OriginShiftLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count != 3) {
    r.line_status = -10;
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    OriginShift(i) = numbers.integers(i);
    if (numbers.integers(i) != 0 && 24 % numbers.integers(i) != 0) r.line_status = -10;
  }
  if (r.line_status != 0) {
    UnitWriteLine(OutputUnit, "");
    UnitWriteLine(OutputUnit, "");
    UnitWriteLine(OutputUnit, "");
    UnitWriteLine(OutputUnit, " Origin shift components must be integral multiples of 1/24 ");
  }
}

// "erro": the standard uncertainties of the cell, six or seven.
void CellSigmasLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count != 6 && numbers.count != 7) {
    r.line_status = -10;
    return;
  }
  CellSigmas = FixedArray<float, 7>();
  for (int i = 1; i <= numbers.count; ++i) CellSigmas(i) = numbers.reals(i);
}

void EliminationLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count != 1) r.line_status = -10;
  ElimFlag = 1;
  ElimValue = numbers.reals(1);
}

void GroupRThresholdLine(DataLineReader& r, const Numbers& numbers) {
  const float v = numbers.reals(1);
  TakeOneReal(r, numbers, GroupRThreshold);
  if (v < 0.1f || v > 1.0f) r.line_status = -10;
}

void HighResolutionLine(DataLineReader& r, const Numbers& numbers) {
  const float v = numbers.reals(1);
  TakeOneReal(r, numbers, HighResolutionLimit);
  if (v < 0.001f) r.line_status = -10;
  else RhoLimit = (0.5f / v) * (0.5f / v);
}

void LowResolutionLine(DataLineReader& r, const Numbers& numbers) {
  const float v = numbers.reals(1);
  TakeOneReal(r, numbers, LowResolutionCut);
  if (v < 0.001f) r.line_status = -10;
}

void RhoLimitLine(DataLineReader& r, const Numbers& numbers) {
  const float v = numbers.reals(1);
  TakeOneReal(r, numbers, RhoLimit);
  if (v < 0.0f || v > 1.0f) r.line_status = -10;
}

// "gene" (or "extr"): unobserved reflections generated to the resolution given, automatically
// without one.
void GenerateUnobservedLine(DataLineReader&, const Numbers& numbers) {
  GenerateUnobservedSetting = numbers.count == 0 ? 0 : static_cast<int>(std::lround(10000.0f * numbers.reals(1)));
}

void ECutoffLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count > 1) r.line_status = -10;
  ECutoffFlag = 1;
  ECutoff = numbers.count == 0 ? 4.5f : numbers.reals(1);
}

void StatisticsLine(DataLineReader& r, const Numbers& numbers) {
  if (numbers.count != 4) {
    r.line_status = -10;
    return;
  }
  StatSettingCount = numbers.integers(1);
  for (int i = 1; i <= 3; ++i) StatSettingValues(i) = numbers.reals(i + 1);
}

void PrintLevelLine(DataLineReader& r, const Numbers& numbers) { TakeOneInteger(r, numbers, PrintLevel); }
void ReflectionsPerLineLine(DataLineReader& r, const Numbers& numbers) {
  TakeOneInteger(r, numbers, ReflectionsPerLine);
}
void FragmentLine(DataLineReader& r, const Numbers& numbers) { TakeOneInteger(r, numbers, FragmentSetting); }
void StrongReflectionsLine(DataLineReader& r, const Numbers& numbers) {
  TakeOneInteger(r, numbers, StrongReflectionRequest);
}

void EMinLine(DataLineReader& r, const Numbers& numbers) {
  const float v = numbers.reals(1);
  TakeOneReal(r, numbers, EMinSetting);
  if (v < -0.00001f) r.line_status = -10;
}

void OverallBLine(DataLineReader& r, const Numbers& numbers) {
  TakeOneReal(r, numbers, UserOverallB);
  UserOverallBFlag = 0;
}

void PdbBLine(DataLineReader& r, const Numbers& numbers) { TakeOneReal(r, numbers, PdbBSetting); }
void NativeLine(DataLineReader&, const Numbers&) { NativeFlag = 1; }

// "filt": pairs of a filter number (1 to 10) and its value.
void FilterLine(DataLineReader& r, const Numbers& numbers) {
  const int n = numbers.count;
  if (n > 10) {
    r.line_status = -10;
    return;
  }
  FilterPairCount = (n + 1) / 2;
  for (int p = 1; 2 * p - 1 <= n; ++p) {
    const int index = numbers.integers(2 * p - 1);
    const float value = 2 * p <= n ? numbers.reals(2 * p) : 0.0f;
    if (index < 1 || index > 10) {
      r.line_status = -10;
      break;
    }
    FilterFlags(index) = 1;
    FilterValues(index) = value;
    if (index == 1) FilterValue1 = value;
    if (index == 2) FilterValue2 = value;
    if (index == 3) FilterValue3 = value;
  }
}

// "nofi": the filters given switched off, without numbers the ones not set.
void NoFilterLine(DataLineReader& r, const Numbers& numbers) {
  const int n = numbers.count;
  if (n > 10) {
    r.line_status = -10;
  } else if (n == 0) {
    for (int i = 1; i <= 10; ++i)
      if (FilterFlags(i) == 0) FilterFlags(i) = -1;
  } else {
    for (int i = 1; i <= n; ++i) {
      if (numbers.integers(i) < 1 || numbers.integers(i) > 10) {
        r.line_status = -10;
        break;
      }
      FilterFlags(numbers.integers(i)) = -1;
    }
  }
}

// "norm": the normalisation options selected (1 to 5), all of them without numbers.
void NormalisationLine(DataLineReader& r, const Numbers& numbers) {
  const int n = numbers.count;
  if (n > 5) {
    r.line_status = -10;
  } else if (n == 0) {
    for (int i = 1; i <= 5; ++i) NormSelection(i) = 1;
  } else {
    for (int i = 1; i <= n; ++i) {
      const int index = numbers.integers(i);
      NormIndices(i) = index;
      if (index > 5) r.line_status = -10;
      else if (index > 0) NormSelection(index) = 1;
    }
  }
  NormIndexCount = n;
  NormSelectionFlag = 1;
}

// The keywords in the order they are tried; the letters given are the ones that count ("mtz" only
// as the whole word). "formu" goes before "form", which it begins with.
auto MakeDataKeywordTable() {
  return std::to_array<DataKeyword>({
      {"spac", 4, SpaceGroupLine},
      {"cont", 4, ContentLine},
      {"formu", 5, FormulaLine},
      {"isot", 4, IsotopeLine},
      {"sfac", 4, SfacLine},
      {"wave", 4, WavelengthLine},
      {"refl", 4, ReflectionsLine},
      {"seq", 3, SequenceLine},
      {"mtz", kWholeWord, MtzLine},
      {"addm", 4, AddedMtzLine},
      {"ori", 3, IndexMatrixLine},
      {"lab", 3, LabelsLine},
      {"addl", 4, AddedLabelsLine},
      {"heta", 4, HetAtomsLine},
      {"hetg", 4, HetGroupsLine},
      {"form", 4, FormatLine},
      {"unkn", 4, UnknownPhasesLine},
      {"know", 4, KnownPhasesLine},
      {"refm", 4, RefmacPhasesLine},
      {"calc", 4, CalculatedDataLine},
      {"plot", 4, LayerPlotLine},
      {"phas", 4, PhaseFileLine},
      {"epha", 4, EPhaseFileLine},
      {"omit", 4, OmitListLine},
      {"expo", 4, HkcExportLine},
      {"pseu", 4, PseudoTranslationLine},
      {"fosq", 4, IntensitiesLine},
      {"fobs", 4, AmplitudesLine},
      {"nopr", 4, NoProteinLine},
      {"prot", 4, ProteinLine},
      {"reno", 4, RenormaliseLine},
      {"nore", 4, NoRenormaliseLine},
      {"bias", 4, BiasLine},
      {"nobi", 4, NoBiasLine},
      {"noge", 4, NoUnobservedLine},
      {"noex", 4, NoUnobservedLine},
      {"corr", 4, LowAngleCorrectionLine},
      {"noco", 4, NoLowAngleCorrectionLine},
      {"reso", 4, LowAngleLimitLine},
      {"nosi", 4, NoSigmaLine},
      {"neut", 4, NeutronLine},
      {"elec", 4, ElectronLine},
      {"supe", 4, SfProgramFilesLine},
      {"nofo", 4, NoEffectLine},
      {"noes", 4, NoLargestESortLine},
      {"nomi", 4, NoAnomalousWilsonLine},
      {"anom", 4, AnomalousLine},
      {"der", 3, DerivativeLine},
      {"use", 3, UseSpeciesLine},
      {"twin", 4, TwinLine},
      {"nosp", 4, NoSpaceGroupLine},
      {"chec", 4, CheckDistributionLine},
      {"size", 4, SizeLine},
      {"weig", 4, WithNumbers<MolecularWeightLine>},
      {"nres", 4, WithNumbers<ResidueCountLine>},
      {"nmol", 4, WithNumbers<MoleculeCountLine>},
      {"list", 4, WithNumbers<ListLengthLine>},
      {"cell", 4, WithNumbers<CellLine>},
      {"shif", 4, WithNumbers<OriginShiftLine>},
      {"erro", 4, WithNumbers<CellSigmasLine>},
      {"elim", 4, WithNumbers<EliminationLine>},
      {"rint", 4, WithNumbers<GroupRThresholdLine>},
      {"resm", 4, WithNumbers<HighResolutionLine>},
      {"minr", 4, WithNumbers<LowResolutionLine>},
      {"rhom", 4, WithNumbers<RhoLimitLine>},
      {"gene", 4, WithNumbers<GenerateUnobservedLine>},
      {"extr", 4, WithNumbers<GenerateUnobservedLine>},
      {"cute", 4, WithNumbers<ECutoffLine>},
      {"stat", 4, WithNumbers<StatisticsLine>},
      {"prin", 4, WithNumbers<PrintLevelLine>},
      {"reco", 4, WithNumbers<ReflectionsPerLineLine>},
      {"frag", 4, WithNumbers<FragmentLine>},
      {"nref", 4, WithNumbers<StrongReflectionsLine>},
      {"emin", 4, WithNumbers<EMinLine>},
      {"bfac", 4, WithNumbers<OverallBLine>},
      {"bpdb", 4, WithNumbers<PdbBLine>},
      {"nati", 4, WithNumbers<NativeLine>},
      {"filt", 4, WithNumbers<FilterLine>},
      {"nofi", 4, WithNumbers<NoFilterLine>},
      {"norm", 4, WithNumbers<NormalisationLine>},
  });
}

const auto& DataKeywordTable() {
  static const auto table = MakeDataKeywordTable();
  return table;
}

// Takes the next line: its keyword (returned) and the rest.
std::string TakeDataLine(DataLineReader& r) {
  r.line_index = r.lines_read;
  r.original = r.lines[r.lines_read].substr(0, 256);
  ++r.lines_read;
  r.rest = r.original.substr(std::min(r.original.find_first_not_of(' '), r.original.size()));
  std::string keyword;
  int rest_length = 0;
  int word_length = 0;
  TakeFirstWord(r.rest, rest_length, keyword, word_length);
  r.rest = TrimmedText(r.rest);
  r.rest_lower = LowerCaseCopy(r.rest);
  r.line_status = 0;
  r.why.clear();
  return keyword;
}

}  // namespace

void ReadDataDirectiveLines(std::span<const std::string> lines, std::string& reflection_format,
                            std::string& known_phases_model_file, int& calc_model_flag, int& refmac_phases_flag,
                            int& unknown_phases_flag, int& sf_program_files_flag, int& status, std::string& faulty_line,
                            int& lines_read, int* faulty_index) {
  DataLineReader r;
  r.lines = lines;
  r.reflection_format = kDefaultReflectionFormat;
  faulty_line.clear();
  const int n_lines = static_cast<int>(lines.size());
  while (r.lines_read < n_lines && status == 0) {
    const std::string keyword = TakeDataLine(r);
    const DataKeyword* entry = MatchSubDirective(DataKeywordTable(), keyword);
    if (entry == nullptr) r.line_status = -20;
    else entry->handle(r);
    if (r.line_status != 0) {
      status = r.line_status;
      faulty_line = r.why.empty() ? r.original : r.original + "\n" + r.why;
      if (faulty_index != nullptr) *faulty_index = r.line_index;
    }
  }
  reflection_format = r.reflection_format;
  known_phases_model_file = r.known_phases_model_file;
  calc_model_flag = r.calc_model_flag;
  refmac_phases_flag = r.refmac_phases_flag;
  unknown_phases_flag = r.unknown_phases_flag;
  sf_program_files_flag = r.sf_program_files_flag;
  lines_read = r.lines_read;
}

void ShowDataError(const std::string& text, int& status) {
  MessageText = text;
  int answer = 0;
  ShowErrorBox("ERROR", MessageText, message_kind::kError, answer);
  status = -1;
}

namespace {

// The position of a species code in the cell content, 0 when absent.
int ContentPosition(int code) {
  for (int k = 1; k <= SpeciesCount; ++k)
    if (SpeciesSymbolCodes(k) == code) return k;
  return 0;
}

std::string CodeText(int code) {
  std::string text = SpeciesSymbolFromCode(code);
  text.resize(4, ' ');
  return text;
}

}  // namespace

void FinishDataDirectives(const std::string& faulty_line, int unknown_phases_flag, std::string& known_phases_model_file,
                          std::string& reflection_format,
                          int& status) {
  if (NoSpaceGroupFlag == 1) SpaceGroupGiven = 0;
  if (RadiationKind == 2) SigmaLevel = 0;

  if (UseSpecies != 0) {
    CurrentDerivative = 0;
    for (std::size_t i = 0; i < AnomalousSpecies.size() && CurrentDerivative == 0; ++i)
      if (AnomalousSpecies[i].code == UseSpecies) CurrentDerivative = static_cast<int>(i) + 1;
    if (CurrentDerivative == 0) {
      ShowDataError(" " + CodeText(UseSpecies) + "has not been declared in derivative directive", status);
      return;
    }
  }

  const bool estimate = SequenceFlag == 1 || ContentEstimateKind != 0;
  if (BiasCorrectionSetting == 1 && GenerateUnobservedSetting == -2)
    return ShowDataError("Bias directive and NoExtrapolation directive are incompatible", status);
  if (SizeGiven > 0 && ProteinSetting == -1)
    return ShowDataError("Size directive and NoProtein directive are incompatible", status);
  if (SizeGiven > 0 && ProteinSetting == 1)
    return ShowDataError("Size directive and Protein directive are incompatible", status);
  if (RenormalisationRequest == 0 && LowAngleCorrectionRequest == 1)
    return ShowDataError("NoRenormalize directive and Thermal Factor Correction directive are incompatible", status);
  if (MoleculeCount > 1 && ContentDirectiveGiven == 1)
    return ShowDataError("Content directive and nMolecules directive are incompatible", status);
  if (MoleculeCount <= 1 && ContentDirectiveGiven == 1 && (estimate || HetAtomsGiven == 1))
    return ShowDataError("Content directive is incompatible with Sequence, Hetatom, Residues or Weight directives", status);

  if (unknown_phases_flag == 1) {
    KnownPhasesMode = 0;
    known_phases_model_file.clear();
    KnownPhasesFromFile = 0;
  }
  if (MtzInputFlag == 1 && ReflectionDirectivesGiven == 1)
    return ShowDataError("MTZ directive and reflections directives (refl, format, fosq, fobs) are incompatible", status);

  const std::string faulty = faulty_line.substr(0, TrimmedLength(faulty_line));
  if (status == -10) return ShowDataError(" Error in directive : " + faulty, status);
  if (status == -20) return ShowDataError(" Wrong directive in DATA modulus:   " + faulty, status);

  // Sections of the data job that this version does not provide refuse plainly.
  if (MtzInputFlag == 1) {
    MtzFileColumns.FileName = MtzFileName;
    int mtz_status = 0;
    OpenMTZInput(1, DataCellRecord, CellGiven, SpaceGroupGiven, mtz_status);
    if (mtz_status < 0) {
      status = -1;
      return;
    }
    const std::string problem = CellProblem(std::span<const float, 6>(DataCellRecord.data(), 6));
    if (problem.empty()) SetCellFromRecord(DataCellRecord);
    int known = 1, close_status = 0;
    OpenMTZInput(3, DataCellRecord, known, known, close_status);
    if (!problem.empty()) return ShowDataError(" Error in MTZ file " + MtzFileName + ":\n the " + problem, status);
  }
  if (DataKind != 0 || TwinData == 1)
    return ShowDataError(" Anomalous, derivative and twinned data are not available in this version.", status);
  if (estimate || HetGroupsGiven == 1)
    return ShowDataError(" Content estimates from sequence, weight, residues or hetero groups are not available in this"
                  " version.",
                  status);

  if (SpaceGroupMode < 0) {
    FixedArray<float, 6> cell;
    for (int i = 1; i <= 6; ++i) cell(i) = DataCellRecord(i);
    DetectRhombohedralAxes(SymmetryData.SpaceGroupSymbol, cell, RhombohedralAxesFlag);
  }

  if (CellGiven == 0) {
    ShowDataError(" No cell parameters supplied", status);
  } else {
    PrintCellWithSU();
    FixedArray<float, 6> cell;
    for (int i = 1; i <= 6; ++i) cell(i) = DataCellRecord(i);
    SetCellDerivedQuantities(cell);
  }

  if (SpaceGroupGiven == 1) {
    int setup_status = 0;
    SetupSpaceGroup(setup_status);
    if (setup_status < 0) {
      status = setup_status;
      return;
    }
  } else {
    if (SpaceGroupMode == -1) SpaceGroupMode = 0;
    int check_status = 0;
    GuessCrystalSystemForCheck(reflection_format, check_status);
    if (check_status < 0)
      return ShowDataError(" No space group symbol supplied and no equivalent reflections available.", status);
  }

  if (MoleculeCount < 0) MoleculeCount = 1;
  const float scale = ContentScale * static_cast<float>(MoleculeCount);
  // The counts times the molecules must stay counts that a cell can hold.
  auto scale_count = [&](int k) {
    if (!PossibleAtomCount(static_cast<double>(SpeciesCellCount(k)) * scale)) return false;
    SpeciesCellCount(k) = static_cast<int>(static_cast<float>(SpeciesCellCount(k)) * scale);
    return true;
  };
  bool possible = true;
  if (MoleculeCount > 1)
    for (int k = 1; k <= SpeciesCount && possible; ++k) possible = scale_count(k);
  for (int k = 1; k <= SpeciesCount && possible; ++k)
    if (ContentItemFlags(k) != 0) possible = scale_count(k);
  if (!possible)
    return ShowDataError(" The cell content times the number of molecules gives more atoms of a species than " +
                             std::to_string(kMaxSpeciesCellCount) + ", more than a cell can hold",
                         status);

  if (ContentGiven == 1) {
    for (int k = 1; k <= SpeciesCount; ++k)
      for (int m = k + 1; m <= SpeciesCount; ++m)
        if (SpeciesSymbolCodes(k) == SpeciesSymbolCodes(m))
          return ShowDataError("Duplicated information on atomic species", status);
    SpeciesWavelength = Wavelength;
    int species_status = 0;
    LoadSpeciesScatteringData(CurrentDataSet, species_status);
    if (species_status < 0) {
      status = species_status;
      return;
    }
    LoadSpeciesRecord();
    for (int k = 1; k <= SpeciesCount; ++k) {
      long sum = 0;
      for (int i = 1; i <= 4; ++i) sum += std::lround(100.0f * SpeciesA(i, k)) + std::lround(100.0f * SpeciesB(i, k));
      sum += std::lround(100.0f * SpeciesC(k));
      if (sum == 0)
        return ShowDataError(" Scattering factors for " + TrimmedText(SpeciesNames(k)) + " not available." +
                          " Use SFAC directive.",
                      status);
    }
    for (SfacEntry& entry : SfacSpecies) {
      const int position = ContentPosition(entry.code);
      if (position == 0)
        return ShowDataError("Atom type " + CodeText(entry.code) + " not expected." + " Check SFAC directive", status);
      entry.code = position;
    }
    if (!SfacSpecies.empty()) {
      SpeciesRecord& record = SpeciesRecordTable[static_cast<std::size_t>(CurrentDataSet)];
      for (const SfacEntry& entry : SfacSpecies) {
        for (int i = 1; i <= 4; ++i) {
          record.A(i, entry.code) = entry.values(2 * i - 1);
          record.B(i, entry.code) = entry.values(2 * i);
        }
        record.C(entry.code) = entry.values(9);
      }
      LoadSpeciesRecord();
    }
  }

  if (!IsotopeText.empty()) {
    std::string text = LowerCaseCopy(IsotopeText);
    while (true) {
      std::string symbol;
      std::string value;
      int rl = 0;
      int wl = 0;
      TakeFirstWord(text, rl, symbol, wl);
      if (symbol.empty()) break;
      TakeFirstWord(text, rl, value, wl);
      int position = 0;
      for (int k = 1; k <= SpeciesCount && position == 0; ++k)
        if (LowerCaseCopy(SpeciesSymbols(k)).substr(0, 4) == symbol.substr(0, 4)) position = k;
      if (position == 0) {
        status = -1;
        return;
      }
      int real_status = 0;
      SpeciesRecordTable[static_cast<std::size_t>(CurrentDataSet)].C(position) = TextToReal(value, real_status);
      if (rl < 0) break;
    }
    LoadSpeciesRecord();
  }

  if (MtzInputFlag == 1) PrintMTZColumnSummary();
  if (IntensityKindGiven == 0 && MtzInputFlag == 0) {
    MessageText = "No FOSQUARE or FOBS directive specified;\nFOSQUARE assumed.";
    if (GuiSessionState > 0) {
      ShowWarningBox(MessageText);
    } else {
      UnitWriteLine(0, "");
      UnitWriteLine(0, "   No FOSQUARE or FOBS directive specified;");
      UnitWriteLine(0, "FOSQUARE assumed.");
      UnitWriteLine(0, "");
    }
  }
  DataKindCopy = DataKind;
}

void CheckDataDirectiveLines(std::span<const std::string> lines, std::string& reflection_format, int& unique_count,
                             int& status, std::string& known_phases_model_file, int& calc_model_flag,
                             int& refmac_phases_flag, int& unknown_phases_flag, int& sf_program_files_flag) {
  unique_count = 0;
  ResetDataDirectiveSettings();
  std::string faulty_line;
  int lines_read = 0;
  ReadDataDirectiveLines(lines, reflection_format, known_phases_model_file, calc_model_flag, refmac_phases_flag,
                         unknown_phases_flag, sf_program_files_flag, status, faulty_line, lines_read);
  FinishDataDirectives(faulty_line, unknown_phases_flag, known_phases_model_file, reflection_format, status);
}

void CheckDataDirectives(std::string& reflection_format, int& unique_count, int& status,
                         std::string& known_phases_model_file, int& calc_model_flag, int& refmac_phases_flag,
                         int& unknown_phases_flag, int& sf_program_files_flag) {
  unique_count = 0;
  ResetDataDirectiveSettings();
  std::vector<std::string> lines;
  const int job = JobList.cursor;
  const int n = job >= 1 && job <= JobList.count ? JobList.line_counts(job) : 0;
  for (int i = 1; i <= n && JobList.line_total + i <= kSubDirectiveCapacity; ++i)
    lines.push_back(SubDirectiveStore(JobList.line_total + i).substr(0, 256));
  std::string faulty_line;
  int lines_read = 0;
  int faulty_index = 0;
  ReadDataDirectiveLines(lines, reflection_format, known_phases_model_file, calc_model_flag, refmac_phases_flag,
                         unknown_phases_flag, sf_program_files_flag, status, faulty_line, lines_read, &faulty_index);
  // A faulty line is shown with the place in the directive file that it came from.
  if (!faulty_line.empty()) {
    const SUB_DIRECTIVE_SOURCE_TYPE& source = SubDirectiveSources(JobList.line_total + 1 + faulty_index);
    if (source.line > 0)
      faulty_line =
          TrimmedText(faulty_line) + "\n Line " + std::to_string(source.line) + " of directive file " + source.file;
  }
  JobList.line_total += lines_read;
  FinishDataDirectives(faulty_line, unknown_phases_flag, known_phases_model_file, reflection_format, status);
}

namespace {
const StartValue kStartValues[] = {PhaseInputMode,
                                   CalculatedDataSwitch,
                                   SpaceGroupMode,
                                   SpaceGroupScan,
                                   CheckDistribution,
                                   NoSpaceGroupFlag,
                                   SpaceGroupGiven,
                                   MtzFileName,
                                   ReflectionInputFromFile,
                                   FormatGuessFlag,
                                   ReflectionsPerLine,
                                   ReindexMatrix,
                                   ReindexFlag,
                                   MtzInputFlag,
                                   AddedReflectionCount,
                                   MtzLabelsPreset,
                                   MtzLabelCount,
                                   MtzColumnLabels,
                                   AdditionalLabelText,
                                   ReflectionDirectivesGiven,
                                   IntensityKindGiven,
                                   ElimFlag,
                                   ElimValue,
                                   LayerPlotRequest,
                                   RadiationCode,
                                   Wavelength,
                                   KnownPhasesFromFile,
                                   OmitListRequest,
                                   HkcExportRequest,
                                   PhaseFileRequest,
                                   FragmentSetting,
                                   SizeGiven,
                                   ProteinSetting,
                                   BiasCorrectionSetting,
                                   GenerateUnobservedSetting,
                                   RenormalisationSwitch,
                                   RenormalisationRequest,
                                   LowAngleCorrectionSwitch,
                                   LowAngleCorrectionRequest,
                                   LowAngleLimit,
                                   PseudoTranslationSetting,
                                   AnomalousWilsonSwitch,
                                   LargestESortSwitch,
                                   NativeFlag,
                                   PrintLevel,
                                   ListLength,
                                   UserOverallB,
                                   UserOverallBFlag,
                                   StrongReflectionRequest,
                                   EMinSetting,
                                   PdbBSetting,
                                   ECutoffFlag,
                                   ECutoff,
                                   RhoLimit,
                                   LowResolutionCut,
                                   GroupRThreshold,
                                   StrongEThreshold,
                                   WeakEThreshold,
                                   StatSettingCount,
                                   StatSettingValues,
                                   RhoMin,
                                   NormalisationDefaultsSet,
                                   ElectronFactorsReady,
                                   WilsonPlotDone,
                                   SpaceGroupReportFlag,
                                   RhombohedralAxesFlag,
                                   FilterFlags,
                                   FilterValues,
                                   FilterPairCount,
                                   FilterValue1,
                                   FilterValue2,
                                   FilterValue3,
                                   NormSelection,
                                   NormIndices,
                                   NormIndexCount,
                                   NormSelectionFlag,
                                   AnomalousScatteringSwitches,
                                   DataCellRecord,
                                   CellSigmas,
                                   OriginShift,
                                   CellGiven,
                                   ContentGiven,
                                   ContentDirectiveGiven,
                                   ContentFromDirective,
                                   HetAtomsGiven,
                                   HetGroupsGiven,
                                   HetGroupText,
                                   IsotopeText,
                                   MoleculeCount,
                                   ContentScale,
                                   ContentEstimateKind,
                                   ContentEstimateValue,
                                   SequenceFlag,
                                   SequenceFileName,
                                   SecondSpeciesTable,
                                   AnomalousSpecies,
                                   DerivativeSpecies,
                                   SfacSpecies,
                                   UseSpecies,
                                   WavelengthCount,
                                   WavelengthMarks,
                                   CurrentDerivative,
                                   DerivativeDataSetKind,
                                   DerivativeAnomalousFlag,
                                   RefmacProgramFound,
                                   DataKindCopy};
}  // namespace

void ResetDataDirectives() { RestoreStartValues(kStartValues); }

}  // namespace ket
