// The space-group record that the core passes around: number and symbols, the operators with
// their texts, centring, lattice, Laue class and point group, permissible origins, polar axes and
// the asymmetric unit. Filled from the symmetry library, from P 1 defaults or from an operator
// list; printed and examined by the other space-group modules.
#pragma once

#include <string>
#include <string_view>

#include "core/base/arrays.hpp"
#include "core/crystal/symop_text.hpp"

namespace ket {

constexpr int kMaxSpaceGroupOperators = 192;
constexpr int kMaxCentringVectors = 4;
constexpr int kMaxOriginCandidates = 16;
constexpr int kMaxOrigins = 8;

// Texts are held by meaning (trailing blanks do not count); their widths are those of the
// printed fields: symbols 40, Schoenflies 6, Patterson and setting code 8, operator texts 40,
// unit texts 80. A default record is in the initial state of InitSpaceGroup.
struct SPACEG_TYPE {
  int number = 0;
  std::string hallSymbol = "Unknown";
  std::string hmSymbol = "Unknown";
  std::string altSymbol1;
  std::string altSymbol2;
  std::string schoenflies;
  std::string pattersonSymbol = "Unknown";
  std::string settingCode = "Unknown";
  int numOperators = 0;
  int numPrimitive = 0;
  FixedArray<SymOp, kMaxSpaceGroupOperators> operators;
  FixedArray<std::string, kMaxSpaceGroupOperators> operatorTexts;
  int numCentring = 0;
  FixedArray<float, kMaxCentringVectors, 3> centringVectors;  // (vector, component)
  std::string latticeLetter;
  int laueIndex = 0;
  int pointGroupIndex = 0;
  int centroCode = 0;     // 0 acentric, 1 inversion at the origin, 2 inversion elsewhere
  int crystalSystem = 0;  // 1 triclinic ... 7 cubic
  int numOriginCandidates = 0;
  FixedArray<float, kMaxOriginCandidates, 3> originCandidates;  // (candidate, component)
  int numOrigins = 0;
  FixedArray<float, kMaxOrigins, 3> origins;  // (origin, component)
  bool polarX = false;
  bool polarY = false;
  bool polarZ = false;
  FixedArray<float, 3> asuUpper{1.0f, 1.0f, 1.0f};
  FixedArray<int, 3> asuUpperInclusive;
  std::string asuText = "Unknown";
  FixedArray<float, 3> cheshireUpper;
  std::string cheshireText = "Unknown";
  bool defined = false;
};

// Sets the initial state; operators and their texts are left as they are (the counts say how
// many are valid).
void InitSpaceGroup(SPACEG_TYPE& group);
bool IsUndefined(const SPACEG_TYPE& group);

// Crystal-system code of a space-group number: 1 triclinic (1-2) ... 7 cubic (195-230), 0 outside.
int CrystalSystemFromNumber(int number);

// The record of space group P 1 with defined true, built on the initial state of InitSpaceGroup;
// the operators and their texts beyond the first are left as they are.
void SetSpaceGroupP1(SPACEG_TYPE& group);

// One asymmetric-unit clause such as "0<=x<1" or "-1/8<=x<=1/8": the two limits and whether
// each bound is inclusive ("<="). Numerators and denominators are single digits.
void ParseLimitClause(std::string_view clause, float limits[2], int inclusive[2]);

// Opens the symmetry library for reading on the first free unit; status is the I/O status of the
// open (0 on success).
void OpenSymmetryLibrary(std::string_view fileName, int& unit, int& status);

// Position of the ":" of a final setting suffix (":1", ":2", ":h", ":r", either case), 0 if none.
int SettingSuffixPosition(std::string_view symbol);

}  // namespace ket
