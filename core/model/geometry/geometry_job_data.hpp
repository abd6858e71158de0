// The records that the geometry job and its listings share: the ordered selection of atoms of a
// command, the tables of named lines and planes, the random-sign generator behind the perturbation
// estimate of e.s.d.s, the text of the last result for the window, the settings of the job and
// the bookkeeping of its results table. Coordinates are fractional, lengths in Angstrom, metric
// products through the tensors of the current cell (CellMetric.DirectMetric and ReciprocalMetric).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/arrays.hpp"
#include "core/base/services/run_values.hpp"  // kGeometryDegreesPerRadian

namespace ket {

// Run-wide units of the geometry job: the instruction lines, the results table, the CIF file.
constexpr int kGeometryInstructionUnit = 35;
constexpr int kGeometryTableUnit = 52;
constexpr int kGeometryCifUnit = 57;

constexpr int kGeometryNameLength = 16;
constexpr int kGeometryDescriptionLength = 60;
// Lines and planes a job can name; a definition beyond them is refused.
constexpr int kGeometryTableCapacity = 100;

namespace geometry {

// The ordered selection of a geometry command. Its entries live in the geometry atom list of
// Atomi (GeometryAtomSource: atom number, GeometryAtomLabel, GeometryAtomSite rows 1-3: xyz,
// GeometryAtomEsd), sized like the working atom list; Backup keeps the coordinates that the
// perturbation loops restore. Entries come in "atom" line by "atom" line; the count is set to 0
// before every command.
struct SELECTION_TYPE {
  int Count = 0;
  Array<float, 2> Backup;  // (3, AtomCapacity)
};
extern SELECTION_TYPE AtomSelection;

}  // namespace geometry

// Appends working atom `atom` (its label, coordinates and their e.s.d.s) to the selection; false,
// and nothing stored, when the selection is as long as the geometry atom list (or that list is
// not allocated).
bool AppendToAtomSelection(int atom);
// The coordinates of the selection copied into Backup (which is sized on first use), and back.
void BackupSelectionCoordinates();
void RestoreSelectionCoordinates();

// Named lines: a point xg and a direction u of unit length under G, each with e.s.d.s. A point of
// the line is xg + u t.
struct GEOMETRY_LINE_TABLE_TYPE {
  int Count = 0;
  FixedArray<std::string, kGeometryTableCapacity> Name;
  FixedArray<std::string, kGeometryTableCapacity> Description;
  FixedArray<float, 3, kGeometryTableCapacity> Point;
  FixedArray<float, 3, kGeometryTableCapacity> PointEsd;
  FixedArray<float, 3, kGeometryTableCapacity> Direction;
  FixedArray<float, 3, kGeometryTableCapacity> DirectionEsd;
  FixedArray<int, 2> Selected;  // line numbers chosen by "line" instructions, 0 empty
  int SelectedCount = 0;
};
// Named planes a x + b y + c z = d: (a, b, c) reciprocal components with n^T G* n = 1, so that
// a x + b y + c z - d is the signed distance of x in Angstrom. Coefficients(1..4) = a, b, c, d.
struct GEOMETRY_PLANE_TABLE_TYPE {
  int Count = 0;
  FixedArray<std::string, kGeometryTableCapacity> Name;
  FixedArray<std::string, kGeometryTableCapacity> Description;
  FixedArray<float, 4, kGeometryTableCapacity> Coefficients;
  FixedArray<float, 4, kGeometryTableCapacity> CoefficientEsd;
  FixedArray<int, 2> Selected;
  int SelectedCount = 0;
};
extern GEOMETRY_LINE_TABLE_TYPE GeometryLineTable;
extern GEOMETRY_PLANE_TABLE_TYPE GeometryPlaneTable;

// The random-sign generator of the perturbation estimate and its constants, set at every start of
// the geometry job so that repeated runs give identical e.s.d.s.
struct GEOMETRY_RANDOM_STATE_TYPE {
  double R1 = 0.0, R2 = 0.0, R3 = 0.0;  // the last three members of the sequence
  int Oldest = 1;                       // which of R1, R2, R3 the next draw replaces
  float Perturbation = 0.001f;          // p: inputs move by p times their e.s.d.
  int Trials = 200;                     // M
  double Scale = 70.71067811865476;     // C = 1 / (p sqrt(M))
};
extern GEOMETRY_RANDOM_STATE_TYPE GeometryRandomState;
void StartGeometryRandomState();
// One draw: +1 or -1. The new member is oldest + middle + newest (plus 1357 while the middle is
// below 5e7), brought below 1e8; it replaces the oldest, and the sign is + from 5e7 on.
int DrawGeometrySign();

// Perturbation estimate of the e.s.d.s of quantities computed from inputs with e.s.d.s: trial 0
// gives the reference q(0); each of the M trials moves every input by +-p times its e.s.d. (one
// draw per input, in input order) and adds (q - q(0))^2 to S when |q - q(0)| > 1e-7; the e.s.d.
// is C sqrt(S) when S > 1e-16, else 0. compute returns false when the quantities cannot be
// formed: in trial 0 the estimate gives up (false), in a later trial the trials stop and the
// e.s.d.s come from those done, with the same C. The inputs are put back in any case.
bool EstimateByPerturbation(std::span<float* const> inputs, std::span<const float> input_esds,
                            const std::function<bool(std::span<float>)>& compute, std::span<float> reference,
                            std::span<float> esds);

// The text of the last result shown by the window (60 characters and a NUL).
extern std::string GeometryResultText;
void SetGeometryResultText(std::string_view text);

// Settings of the geometry job that keep their values between its commands.
struct GEOMETRY_JOB_SETTINGS_TYPE {
  int TableOpen = 0;          // 1 while the results table file is open
  int CifOutput = 0;          // 1 after "cif": the table also goes to the CIF file as loops
  FixedArray<int, 3> TableOptions;
  int TableRecordCount = 0;
  int UseCoordinateEsds = 1;  // 1: the listings propagate the coordinate e.s.d.s
};
extern GEOMETRY_JOB_SETTINGS_TYPE GeometryJobSettings;
inline int& CifGeometryOutput = GeometryJobSettings.CifOutput;

// Sets written to the results table since it was opened, and the data records of each.
extern int GeometryTableSetCount;
extern std::vector<int> GeometryTableSetSizes;
// Records the size of set `set`, growing the list as needed.
void StoreGeometryTableSetSize(int set, int records);

// The caption of the selected atoms first..last (1-based): labels joined by "-", a new listing
// line begun whenever the text is longer than 60 characters before a label is added.
void WriteSelectionCaption(int first, int last);
inline void WriteSelectionCaption() { WriteSelectionCaption(1, geometry::AtomSelection.Count); }

// Writes a title into MessageText and shows it as the progress text.
void ShowGeometryProgress(std::string_view title);

// Every record of this file back to its start.
void ResetGeometryJobData();

}  // namespace ket
