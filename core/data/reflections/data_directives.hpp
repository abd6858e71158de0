// The settings of the data sub-directives (DataDirectiveSettings): run-wide values, reset to
// their defaults at the start of every data job and read by the reflection readers, the merging,
// the normalisation and the phasing. Settings that the run-parameter record already carries are
// used under that record's names (core/blocks/run_parameters.hpp): DataKind, RadiationKind,
// ObservedDataKind (the observation kind, 1 amplitudes, 2 intensities), StructureType (the size
// class 1-7), KnownPhasesMode (phases known with the data), HighResolutionLimit, WeakReflectionCount,
// RandomSeed, TwinData, OverallScale (the absolute scale) and ExtendedMaxIndex; the sigma level
// (1 sigmas read, 0 none, -1 to be recomputed as sqrt(F)) is SigmaLevel of the normalisation.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/data/reflections/data_job_values.hpp"

namespace ket {


constexpr int kMaxSpecies = 18;
constexpr int kMaxDerivatives = 5;     // a work-file entry holds at most 8 + 3 x 5 words
constexpr int kMaxWavelengths = 5;
constexpr int kMtzLabelSlots = 100;
constexpr int kReflectionFormatLength = 80;
constexpr char kDefaultReflectionFormat[] = "(3i4,2f8.2)";

// Space group.
extern int SpaceGroupMode;        // -1 symbol given, 0 automatic, 10-18 crystal system given
extern int SpaceGroupScan;        // "spac scan"; cleared by the data job after use
extern int CheckDistribution;     // "chec"
extern int NoSpaceGroupFlag;      // "nosp"
extern int SpaceGroupGiven;       // a symbol was set up by "spac" (or the MTZ header)

// Reflection input.
// The reflection file name (ReflectionFileName, "card reader" for reflections that follow in the
// directive file, read on ReflectionUnit) and DirectivePath are the parser's (core/run/directives.hpp).
extern std::string MtzFileName;
extern int ReflectionInputFromFile;      // 1 a file keyword named the reflection input
extern int FormatGuessFlag;              // -1 after "form gues"
extern int ReflectionsPerLine;           // "reco"
extern FixedArray<int, 3, 3> ReindexMatrix;
extern int ReindexFlag;
extern int MtzInputFlag;
extern int AddedReflectionCount;         // 1 after "addm"; the MTZ input replaces it by the count added
extern int MtzLabelsPreset;
extern int MtzLabelCount;
extern FixedArray<std::string, kMtzLabelSlots> MtzColumnLabels;
extern std::string AdditionalLabelText;
extern int ReflectionDirectivesGiven;
extern int IntensityKindGiven;
extern int ElimFlag;
extern float ElimValue;
extern int LayerPlotRequest;             // "plot"

// Radiation.
extern int RadiationCode;                // 1 Mo, 2 Cu, 3 other
extern float Wavelength;

// Known phases and outside programs.
extern int KnownPhasesFromFile;
extern float OmitListRequest;            // 1.0 after "omit"
extern float HkcExportRequest;           // 1.0 after "export"
extern int PhaseFileRequest;             // 1 "phas", 2 "epha"
extern int FragmentSetting;

// Normalisation and phasing settings.
extern int SizeGiven;                    // 1 after "size", -99 not given
extern int ProteinSetting;               // 1 "prot", -1 "nopr", 0 not given
extern int BiasCorrectionSetting;        // 1 "bias", -1 "nobi" and the default
extern int GenerateUnobservedSetting;    // -2 off, -1 not set, 0 automatic limit, >0 d x 10000
extern int RenormalisationSwitch;
extern int RenormalisationRequest;       // 1 "reno", 0 "nore", -99 not given
extern int LowAngleCorrectionSwitch;
extern int LowAngleCorrectionRequest;    // 1 "corr", 0 "noco", -99 not given
extern float LowAngleLimit;
extern int PseudoTranslationSetting;
extern int AnomalousWilsonSwitch;
extern int LargestESortSwitch;
extern int NativeFlag;
extern int PrintLevel;
extern int ListLength;
extern float UserOverallB;
extern int UserOverallBFlag;
extern int StrongReflectionRequest;
extern float EMinSetting;
extern float PdbBSetting;
extern int ECutoffFlag;
extern float ECutoff;
extern float RhoLimit;
extern float LowResolutionCut;
extern float GroupRThreshold;
extern float StrongEThreshold;
extern float WeakEThreshold;
extern int StatSettingCount;
extern FixedArray<float, 3> StatSettingValues;
extern float RhoMin;
extern int NormalisationDefaultsSet;
extern int ElectronFactorsReady;
extern int WilsonPlotDone;
extern int SpaceGroupReportFlag;
extern int RhombohedralAxesFlag;
extern FixedArray<int, 10> FilterFlags;
extern FixedArray<float, 10> FilterValues;
extern int FilterPairCount;
extern float FilterValue1, FilterValue2, FilterValue3;
extern FixedArray<int, 5> NormSelection;
extern FixedArray<int, 5> NormIndices;
extern int NormIndexCount;
extern int NormSelectionFlag;
extern FixedArray<int, 31> AnomalousScatteringSwitches;

// Cell and content.
extern FixedArray<float, 13> DataCellRecord;  // the cell record: a, b, c, alpha, beta, gamma, then the rest
extern FixedArray<float, 7> CellSigmas;
extern FixedArray<int, 3> OriginShift;    // 24ths
extern int CellGiven;
extern int ContentGiven;                  // "cont", "formu", "heta", "anom" or an estimate
extern int ContentDirectiveGiven;         // "cont" or "formu"
extern int ContentFromDirective;
extern int HetAtomsGiven;
extern int HetGroupsGiven;
extern std::string HetGroupText;
extern std::string IsotopeText;
extern int MoleculeCount;
extern float ContentScale;
extern int ContentEstimateKind;           // 1 "weig", 2 "nres", 0 none
extern float ContentEstimateValue;
extern int SequenceFlag;
extern std::string SequenceFileName;
extern FixedArray<int, kMaxSpecies> SecondSpeciesTable;

// Anomalous, derivative and SFAC species.
struct DeclaredSpecies {
  int code = 0;            // symbol code; replaced by the species' position in the content
  int count = 0;           // declared number of atoms
  float fprime = 0.0f;     // its own f' and f''
  float fdoubleprime = 0.0f;
  FixedArray<float, 2, kMaxWavelengths> pairs;  // f', f'' per wavelength
};
extern std::vector<DeclaredSpecies> AnomalousSpecies;
extern std::vector<DeclaredSpecies> DerivativeSpecies;
struct SfacEntry {
  int code = 0;
  FixedArray<float, kMaxSpecies> values;
};
extern std::vector<SfacEntry> SfacSpecies;
extern int UseSpecies;                    // symbol code of "use"; 0 none
extern FixedArray<int, kMaxWavelengths> WavelengthMarks;
extern int CurrentDerivative;
extern int DerivativeDataSetKind;
extern int DerivativeAnomalousFlag;

// Resets every setting to its default, as at the start of a data job.
void ResetDataDirectiveSettings();

// Reads the sub-directive lines of one data job into the settings (the line loop and keyword
// table). status: 0 on entry; -10 a recognised keyword with wrong arguments, -20 an unrecognised
// one; the loop stops after the faulty line, whose unaltered text goes to faulty_line, followed on
// a line of its own by what is wrong with it when a value is impossible.
// lines_read counts the lines taken (sfac continuation lines included); faulty_index, when given,
// becomes the position in lines (from 0) of the faulty line.
void ReadDataDirectiveLines(std::span<const std::string> lines, std::string& reflection_format,
                            std::string& known_phases_model_file, int& calc_model_flag, int& refmac_phases_flag,
                            int& unknown_phases_flag, int& sf_program_files_flag, int& status, std::string& faulty_line,
                            int& lines_read, int* faulty_index = nullptr);

// MessageText := text, shown in an error box titled "ERROR"; status -1.
void ShowDataError(const std::string& text, int& status);

// The checks after the last line: conflicting settings, the faulty line, cell print, space-group
// set-up, content completion, scattering data of every species, isotopes. Every error shows an
// "ERROR" box, sets status -1 and returns (a missing cell lets the checks go on). status: the
// line loop's status on entry. Without a space group the equivalent reflections of the file read
// with reflection_format are compared per crystal system.
void FinishDataDirectives(const std::string& faulty_line, int unknown_phases_flag, std::string& known_phases_model_file,
                          std::string& reflection_format, int& status);
// The reading of one data job's sub-directive lines followed by the checks.
void CheckDataDirectiveLines(std::span<const std::string> lines, std::string& reflection_format, int& unique_count,
                             int& status, std::string& known_phases_model_file, int& calc_model_flag,
                             int& refmac_phases_flag, int& unknown_phases_flag, int& sf_program_files_flag);
// The data job's reading of its sub-directive lines from the job list (the running job's lines,
// advancing the list's running line index past each) followed by the checks. The error about a
// faulty line names its line of the directive file (SubDirectiveSources) when a file gave it.
void CheckDataDirectives(std::string& reflection_format, int& unique_count, int& status,
                         std::string& known_phases_model_file, int& calc_model_flag, int& refmac_phases_flag,
                         int& unknown_phases_flag, int& sf_program_files_flag);
// DataKind as the dispatcher and the model display read it.
extern int DataKindCopy;

// Whether the outside refinement program was found at the start of the procedure; "refm" reads it.
extern int RefmacProgramFound;

// Every setting of the data directives back to their definitions.
void ResetDataDirectives();

}  // namespace ket
