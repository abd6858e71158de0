// The loop tags that the core's CIF reader recognises, and what it does with each column.
#pragma once

#include <array>
#include <string>

namespace ket {

constexpr int kCIFTagCount = 60;
constexpr int kCIFTagLength = 40;
constexpr int kCIFTagGroupCount = 4;
// Last entry of each group: atom sites, anisotropic displacement, reflections, symmetry operators.
constexpr std::array<int, kCIFTagGroupCount> kCIFTagGroupEnds{29, 45, 55, 58};

struct CIF_TAG_ENTRY {
  std::string tag;     // 40 characters, lower case, blank for an unused slot
  std::string action;  // 2 characters, blank for a tag recognised but not used
  char value_class;    // 'a' text, 'f' (or anything else) a number
};

// Entries 1 to 60 at positions 0 to 59. The tags are written by InitCIFTagTable; actions and
// classes are constant.
extern std::array<CIF_TAG_ENTRY, kCIFTagCount> CIFTagTable;

// Writes the 60 tag texts (again the same ones on a later call).
void InitCIFTagTable();
// Group of entry n (1 to 60): 1 to 4, or 0 for entries 59 and 60.
int CIFTagGroup(int n);

// CIFTagTable back to its definition (the constant columns only).
void ResetCIFTagTable();

}  // namespace ket
