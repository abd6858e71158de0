// The atom record of a structure model and the growable atom arrays built from it.
// The record is also written byte for byte into the model-list file, so the order and widths of
// its fields are fixed: every component is 4 bytes wide except the 16 characters of the label.
#pragma once

#include <cstdint>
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

}  // namespace ket
