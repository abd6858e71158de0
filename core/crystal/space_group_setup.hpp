#pragma once
// The current space group: its operators, centring and derived tables, and the routines that
// build them from a Hermann-Mauguin symbol.

#include <array>
#include <string>
#include <string_view>

#include "core/base/arrays.hpp"

namespace ket {

constexpr int kMaxOperators = 192;       // F m -3 m: 24 x 2 x 4
constexpr int kMaxBasicOperators = 24;   // the parser never produces more
constexpr int kSpaceGroupSymbolLength = 16;
constexpr int kOperatorTextLength = 30;

// One record for the whole space group. A set-up builds a copy and stores it only when it succeeds,
// so a bad symbol leaves the previous group whole.
struct SYMMETRY_DATA_TYPE {
  // Lower-case Hermann-Mauguin symbol, 16 characters, blanks between lattice letter and groups.
  std::string SpaceGroupSymbol = std::string(kSpaceGroupSymbolLength, ' ');
  int LatticeType = 0;  // 1 P, 2 A, 3 B, 4 C, 5 I, 6 F, 7 R
  int OperatorCount = 0;  // N basic operators (no inversion, no centring)
  FixedArray<int, kMaxOperators, 3, 3> Rotation;  // R(k,i,j)
  FixedArray<float, kMaxOperators, 3> Translation;  // T(k,i), fractions of the edges
  int Centrosymmetric = 0;
  int FullOperatorCount = 0;  // M
  float FullOperatorCountReal = 0.0f;
  int PointOperatorCount = 0;
  float LatticeMultiplicity = 0.0f;
  float SymmetryFactor = 0.0f;
  float CentreFactor = 0.0f;
  float AcentricFactor = 0.0f;
  int LatticePointCount = 0;
  FixedArray<int, 2, 3, kMaxOperators> CompactRotation;  // R(k,i,j) x j of the first two nonzero entries
  FixedArray<float, 3, kMaxOperators> TranslationByOperator;
  FixedArray<float, 7, 3, 4> CentringTable;  // constant, filled by the constructor
  FixedArray<float, 3, 4> LatticeCentringVectors;
  FixedArray<float, 3, 4> CentringList;
  int CentringListCount = 0;
  FixedArray<float, 3, 3, kMaxBasicOperators> RotationMatrices;
  FixedArray<int, 3> PolarFlags;
  int PolarCode = 0;
  int FamilyCode = 0;  // 1 triclinic ... 6 cubic, 7 rhombohedral axes
  int TrigonalFlag = 0;
  int RhombohedralAxes = 0;
  int SpaceGroupNumber = 0;
  int DataBaseTypeNumber = 0;
  // Origin translation j, component c, in 1/192 of the edge; 1 marks a floating direction.
  FixedArray<int, 3, 3> OriginTranslations;
  FixedArray<int, 3, 3> MapOriginTranslations;  // the copy the map routines read
  int OriginTranslationCount = 0;
  // Eight two-character words: the seminvariant vector (words 1-3) and its condition (4-8).
  std::string SeminvariantText = std::string(16, ' ');
  int GeneratorCount = 0;
  FixedArray<std::string, kMaxOperators> OperatorText;
  int OperatorTextCount = 0;

  SYMMETRY_DATA_TYPE();
};

extern SYMMETRY_DATA_TYPE SymmetryData;

// Letters p a b c i f r as held in the record; LatticeType is a position in this list.
extern const std::array<char, 7> LatticeLetters;
// Lattice points per lattice type; the cell metric rewrites it (R is 1 on rhombohedral axes).
extern FixedArray<int, 7> LatticePointTable;
// Centring vectors in the order of the display and packing code: 0, A, B, C, I, R(2/3..), R(1/3..).
extern const FixedArray<float, 3, 7> CentringVectorList;

// The two copies of the centring vectors share one table of values.
const FixedArray<float, 7, 3, 4>& CentringTableValues();

void SetupSpaceGroup(int& status);
void LookupSpaceGroupSymbol(int shiftGiven, const FixedArray<int, 3>& shift, int& status);
void BuildOperatorTables();
void SetCentringVectors();
void SetCentringVectorEntry(int slot, int vector);
// For a centrosymmetric group the inverted operators (-R, -T) go after the N stored ones.
void ExpandCentrosymmetricOperators();
void ExpandSpaceGroupOperators();
void BuildOperatorTexts();
// symbol: a 16-character space-group symbol; cell: a, b, c, alpha, beta, gamma.
void DetectRhombohedralAxes(std::string_view symbol, const FixedArray<float, 6>& cell, int& flag);

// The same routines on a record other than SymmetryData (the set-up builds into a copy).
void BuildOperatorTables(SYMMETRY_DATA_TYPE& sym);
void SetCentringVectors(SYMMETRY_DATA_TYPE& sym);
void ExpandCentrosymmetricOperators(SYMMETRY_DATA_TYPE& sym);
void ExpandSpaceGroupOperators(SYMMETRY_DATA_TYPE& sym);
void BuildOperatorTexts(SYMMETRY_DATA_TYPE& sym);

// SymmetryData and the lattice point table back to their definitions: no space group set up.
void ResetSymmetryData();

}  // namespace ket
