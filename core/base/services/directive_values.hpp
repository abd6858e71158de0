// What the parser leaves for the jobs: the job codes, the job list with its sub-directive lines,
// and the values of the directives that the jobs read. Declared here, below every job, so that
// each job reads them without depending on the parser; the parser defines and writes them.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kDirectiveKeywordCount = 80;
constexpr int kDirectiveKeywordLength = 14;
constexpr int kJobListCapacity = 200;
constexpr int kSubDirectiveCapacity = 100;
constexpr int kSubDirectiveRecordLength = 780;
// Directive lines are read as 256 characters.
constexpr int kDirectiveReadLength = 256;
constexpr char kDirectiveMarker = '%';
constexpr char kCommentLineMarker = '>';

// Job codes: the index of the keyword in DirectiveKeywords.
namespace job_code {
constexpr int kNone = 0;
constexpr int kNormal = 1;
constexpr int kInvariants = 3;
constexpr int kPhase = 4;
constexpr int kFourier = 5;
constexpr int kMenu = 6;
constexpr int kEnd = 7;
constexpr int kContinue = 8;
constexpr int kJob = 9;
constexpr int kGraphics = 10;
constexpr int kCancel = 11;
constexpr int kInitialize = 12;
constexpr int kPath = 13;
constexpr int kExport = 14;
constexpr int kKanu = 16;
constexpr int kPolpo = 17;
constexpr int kFduna = 18;
constexpr int kUse = 19;
constexpr int kReturn = 20;
constexpr int kAutomatic = 21;
constexpr int kStructure = 22;
constexpr int kData = 23;
constexpr int kNoWindow = 24;
constexpr int kWindow = 25;
constexpr int kHidden = 26;
constexpr int kLsq = 27;
constexpr int kChangeLab = 28;
constexpr int kHydrogen = 29;
constexpr int kGeometry = 30;
constexpr int kAgreement = 31;
constexpr int kWeight = 32;
constexpr int kGroup = 33;
constexpr int kResid = 34;
constexpr int kPlot = 35;
constexpr int kDebug = 36;
constexpr int kNoDraw = 37;
constexpr int kVellano = 38;
constexpr int kDevelop = 39;
constexpr int kMemory = 40;
constexpr int kCoordinates = 41;
constexpr int kSaved = 42;
constexpr int kBuild = 43;
constexpr int kDifference = 44;
constexpr int kRecover = 45;
constexpr int kLigand = 46;
constexpr int kDedm = 47;
constexpr int kGedm = 48;
constexpr int kEdm = 49;
constexpr int kImport = 50;
constexpr int kAnalyze = 51;
constexpr int kBiasCorrect = 52;
constexpr int kHelix = 53;
constexpr int kSannel = 54;
constexpr int kAmb = 55;
constexpr int kSet = 56;
constexpr int kPhantom = 57;
constexpr int kCuda = 80;
// Codes 2 and 15 name no keyword; the dispatcher refuses them like a parse-time directive.
constexpr int kEmpty2 = 2;
constexpr int kEmpty15 = 15;
}  // namespace job_code

// Entry i is the keyword of job code i (blank entries 2, 15 and 58 to 79 never match).
extern const FixedArray<std::string, kDirectiveKeywordCount> DirectiveKeywords;

// The queued jobs of the last parse, in queue order.
struct JOB_LIST_TYPE {
  FixedArray<int, kJobListCapacity> codes;        // job code of each job
  FixedArray<int, kJobListCapacity> line_counts;  // its number of sub-directive lines
  int count = 0;                                  // jobs queued, 0 to 200
  // Sub-directive lines stored (0 to 100) while parsing; while the jobs run, the lines used so far.
  int line_total = 0;
  int cursor = 0;  // the job being run, or the insertion point
};
extern JOB_LIST_TYPE JobList;
// The sub-directive lines of all jobs in file order: the lines of job k follow those of jobs 1 to
// k - 1. Each record holds one line of at most 256 characters (records are 780 wide).
extern FixedArray<std::string, kSubDirectiveCapacity> SubDirectiveStore;
// Where a stored line was read, so that a job's message about it can point at it in its file.
struct SUB_DIRECTIVE_SOURCE_TYPE {
  std::string file;  // the directive file, or the file that "use" read the line from
  int line = 0;      // its line in that file; 0 for a line that no file gave
};
// Entry i: the source of SubDirectiveStore(i). Emptied with the job list when a parse begins.
extern FixedArray<SUB_DIRECTIVE_SOURCE_TYPE, kSubDirectiveCapacity> SubDirectiveSources;

// Settings written by the parser (run-wide; their owners read them).
constexpr int kImportFileCapacity = 10;
extern std::string DirectivePath;           // "path" directive (256 characters)
extern std::string CoordinatesFile;         // "coordinates" directive (256 characters)
extern int CoordinatesWithHydrogens;        // 1 after "coordinates <file> hyd..."
extern FixedArray<std::string, kImportFileCapacity> ImportFileNames;
extern int ImportFileCount;                 // "import" directives seen (names beyond 10 dropped)
extern std::string LastImportLine;          // text of the last "import" directive
extern int RecoverTrialNumber;              // "recover" directive
extern int GpuRequested;                    // 1 after "cuda"
extern int ReplacementJobQueued;            // 1 after "kanu" or "analyze"
extern int MolecularReplacementRun;         // 1 after "kanu"
// Automated model building asked for by "amb": 0 none, 1 Buccaneer, 2 ARP/wARP, 3 Phenix,
// 4 Nautilus.
extern int ModelBuildingProgram;
extern int UseMdm;
extern int UseVld;
extern int PhasingDataKind;                 // 0 native only, 1 anomalous, 2 isomorphous derivative
extern int DerivativeWithAnomalous;
// The data job's reflection file and unit; "card reader" and the directive unit when the
// reflections follow in the directive file itself.
extern std::string ReflectionFileName;
extern int ReflectionUnit;
// A 256-character file name shared by the report routines.
extern std::string FileNameScratch;
// Records of the main program that the parser and its reports use.
// 1 after "recover" or "saved": the run resumes from the saved run state.
extern int ResumeFromSavedState;
// 1 when the run's input is a SHELX file converted into directives.
extern int ShelxInputFlag;

}  // namespace ket
