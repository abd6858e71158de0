// Agreement of symmetry-equivalent reflections under each Laue class that the cell allows, on
// the raw reflection data: for every candidate class the reflections are reduced to their
// representative under its centrosymmetric primitive group and an R factor is formed between the
// members of each group of equivalents.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/data/space_group_search/laue_tables.hpp"

namespace ket {

// The comparison takes the crystal-system code (CrystalSystemCode) and leaves the symbols of the
// settings it tested in LaueClassSymbol(1..3), both of the space-group search (laue_tables.hpp).

constexpr int kLaueAgreementEntries = 9;
// Tested settings in test order: class code and R in percent (-999.0 untested, -99.99 no
// equivalents).
struct LAUE_AGREEMENT_TABLE {
  int Count = 0;
  FixedArray<int, kLaueAgreementEntries> ClassCode;
  FixedArray<float, kLaueAgreementEntries> R;
};
extern LAUE_AGREEMENT_TABLE LaueAgreementTable;

// Reads the reflection file with the given format and fills LaueAgreementTable for the candidate
// classes of the crystal-system code (nothing for 0; the data only for 8). Leaves "p -1" (or "p 1")
// as the current group. status: the status of the operations called (0 success).
void CompareEquivalentRBySystem(std::string& format, int& code, int& status);

// The 12-character name of a class code of the table ("Orthorombic ", ...); blank outside 0-8.
std::string LaueAgreementClassName(int code);

// R = 100 sum | |F| - M | / sum |F| over the groups of equal key among n records of five reals
// (|F|, sigma, group key, reflection number, resolution value; key 0 for reflections without
// equivalents; sigma 1 for all when SigmaLevel is 0), M the mean of the group weighted by 1 / sigma^2; -99.99 when no
// group is found. The records are sorted by key on the way.
float EquivalentGroupR(Array<float, 2>& records, int n);

// LaueAgreementTable back to its definition.
void ResetLaueAgreement();

}  // namespace ket
