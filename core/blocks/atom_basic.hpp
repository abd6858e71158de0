// The atom record of a structure model and the growable atom arrays built from it.
// The record is also written byte for byte into the model-list file, so the order and widths of
// its fields are fixed: every component is 4 bytes wide except the 16 characters of the label.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/base/arrays.hpp"

namespace ket {

struct ATOM_TYPE {
  float xyz[3] = {0.0f, 0.0f, 0.0f};  // coordinates, fractional or Cartesian as the owner keeps them
  float biso = 0.0f;                  // isotropic B
  float aniso[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // beta11 beta22 beta33 beta12 beta13 beta23
  float occ = 1.0f;                   // occupancy
  float sitefac = 1.0f;               // 1/n, n the operators that leave the site invariant
  float zcode = 0.0f;                 // atomic number x 10000
  std::int32_t spcode = 0;            // species number x 10000 (+ serial); 0 = no species
  std::string label = std::string(16, ' ');  // atom name, 16 characters blank-padded
  std::int32_t altloc = 0;            // character code of a PDB alternate location, 0 = none
  std::int32_t aux1 = 0;
  std::int32_t aux2 = 0;
  std::int32_t bpar = 0;              // annealing parameter position of biso, 0 = none
  std::int32_t aux3 = 0;
  std::int32_t elem = 0;              // element-table index, 0 = none
  float sxyz[3] = {0.0f, 0.0f, 0.0f};  // standard uncertainties of the fractional coordinates
  std::int32_t aux4 = 0;
  std::int32_t aux5 = 0;

  friend bool operator==(const ATOM_TYPE&, const ATOM_TYPE&) = default;
};

// Width of the label field in the record.
constexpr int kAtomLabelLength = 16;

// A growable atom array: one-dimensional, lower bound 1, unallocated counts as empty.
using AtomArray = Array<ATOM_TYPE, 1>;

// Resizes an atom array by the rule of the core's growable arrays (array_resize.hpp); new atoms
// hold the default record. Unlike the number and text arrays, the array is left untouched when
// keep is false and n equals the current extent.
void ResizeAtomArray(AtomArray& a, int n, bool keep = true);

// A 3 x 3 real matrix stored by columns: element (i, j) multiplies coordinate j into coordinate i.
using AtomMatrix = FixedArray<float, 3, 3>;

// Two matrices shared by the atom operations: SharedMatrixB (fractional to Cartesian) is applied by
// CopyAtomRecord, SharedMatrixA (Cartesian to fractional) by TransformedAtomShared. Callers set
// them from a cell before those calls; both start as the unit matrix.
extern AtomMatrix SharedMatrixB;
extern AtomMatrix SharedMatrixA;

// The atom copy kept by SaveAtoms for a later RestoreAtoms.
extern AtomArray SavedAtoms;

// dest = src, both growable. A source of another size re-creates dest with bounds 1..n (default
// records overwritten by the copies); one of the same size is copied over dest's storage; an
// empty source empties dest.
void AssignAtomArray(AtomArray& dest, const AtomArray& src);
// Atoms in the array, 0 when it is not allocated.
int AtomCount(const AtomArray& atoms);
// dest = src with its position replaced by SharedMatrixB times src's position.
void CopyAtomRecord(ATOM_TYPE& dest, const ATOM_TYPE& src);

// Fills atoms from parallel per-atom arrays. coords (3, n) gives the positions and n; the array is
// resized to n keeping its records, and every other argument that is given fills its field of
// atoms 1..n (B fills biso, aniso (6, n) the six betas, a label is fitted to 16 characters).
// Fields without an argument keep what they held (the default in new records).
void AtomsFromArrays(AtomArray& atoms, const Array<float, 2>& coords, const Array<float>* B = nullptr,
                     const Array<float, 2>* aniso = nullptr, const Array<float>* sitefac = nullptr,
                     const Array<float>* occ = nullptr, const Array<int>* spcode = nullptr,
                     const Array<std::string>* labels = nullptr, const Array<float>* zcode = nullptr);

// Copies atoms 1..WorkingAtomCount into the working atom list, which must already hold that
// many: position, zcode and sitefac into AtomSite, then species code, occupancy, B and label.
void AtomsToWorkingList(const AtomArray& atoms);

// SavedAtoms becomes a copy of atoms.
void SaveAtoms(const AtomArray& atoms);
// When a copy is saved, atoms becomes that copy and n its size; otherwise nothing changes.
void RestoreAtoms(AtomArray& atoms, int& n);
// Frees SavedAtoms.
void FreeSavedAtoms();

// Largest difference of two coordinates that still counts as the same point: the single-precision
// machine epsilon.
constexpr float kSamePointTolerance = 1.1920929e-7f;
// True when the leading three reals of p and q (points or atom positions) differ by at most
// kSamePointTolerance each.
bool SamePoint(std::span<const float, 3> p, std::span<const float, 3> q);
// A default atom at p + q.
ATOM_TYPE AtomAtPointSum(std::span<const float, 3> p, std::span<const float, 3> q);

// The shared matrices and the saved atoms back to their start.
void ResetAtomBasic();

}  // namespace ket
