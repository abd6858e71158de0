#include "core/crystal/permissible_origins.hpp"

#include <array>
#include <initializer_list>

#include "core/base/run_state_reset.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/maps/origin_table.hpp"

namespace ket {

ALLOWED_ORIGINS_TYPE AllowedOrigins;

namespace {

using Origin = std::array<float, 3>;
using OriginList = std::initializer_list<Origin>;

constexpr float H = 0.5f;
constexpr float Q = 0.25f;
constexpr float Q3 = 0.75f;
constexpr float T1 = 1.0f / 3.0f;
constexpr float T2 = 2.0f / 3.0f;
constexpr float S1 = 1.0f / 6.0f;
constexpr float S5 = 5.0f / 6.0f;
constexpr float F = kFloatingOrigin;
constexpr float P = kPolarOrigin;

enum Lattice { kP = 1, kA = 2, kB = 3, kC = 4, kI = 5, kF = 6, kR = 7 };

constexpr OriginList kEightOrigins = {{0, 0, 0}, {H, 0, 0}, {0, H, 0}, {0, 0, H}, {0, H, H}, {H, 0, H}, {H, H, 0}, {H, H, H}};
constexpr OriginList kPolarZ = {{0, 0, P}, {0, H, P}, {H, 0, P}, {H, H, P}};
constexpr OriginList kPolarY = {{0, P, 0}, {0, P, H}, {H, P, 0}, {H, P, H}};
constexpr OriginList kPolarX = {{P, 0, 0}, {P, 0, H}, {P, H, 0}, {P, H, H}};
constexpr OriginList kCentredC = {{0, 0, 0}, {0, 0, H}, {H, 0, 0}, {H, 0, H}};
constexpr OriginList kCentredI = {{0, 0, 0}, {0, 0, H}, {0, H, 0}, {H, 0, 0}};
constexpr OriginList kTetragonalP = {{0, 0, 0}, {0, 0, H}, {H, H, 0}, {H, H, H}};
constexpr OriginList kTetragonalI = {{0, 0, 0}, {0, 0, H}, {H, 0, Q}, {H, 0, Q3}};
constexpr OriginList kAlongZ = {{0, 0, 0}, {0, 0, H}};
constexpr OriginList kBodyDiagonal = {{0, 0, 0}, {H, H, H}};
constexpr OriginList kQuarterDiagonal = {{0, 0, 0}, {Q, Q, Q}, {H, H, H}, {Q3, Q3, Q3}};
constexpr OriginList kOrigin = {{0, 0, 0}};

void SetList(OriginList list) {
  ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
  o.AllowedOriginX.fill(0.0f);
  o.AllowedOriginY.fill(0.0f);
  o.AllowedOriginZ.fill(0.0f);
  o.AllowedOriginCount = 0;
  for (const Origin& origin : list) {
    const int e = ++o.AllowedOriginCount;
    o.AllowedOriginX(e) = origin[0];
    o.AllowedOriginY(e) = origin[1];
    o.AllowedOriginZ(e) = origin[2];
  }
}

// Each returns false when no row of its table fits. hexagonal receives the row's flag.
bool NoncentricPrimitive(const SYMMETRY_DATA_TYPE& sym, int& hexagonal) {
  const int polar = sym.PolarCode;
  switch (sym.FamilyCode) {
    case 1:
      SetList({{F, F, F}});
      return true;
    case 2:
    case 3:
      if (polar == 1) SetList(kPolarZ);
      else if (polar == 10) SetList(kPolarY);
      else if (polar == 100) SetList(kPolarX);
      else if (sym.FamilyCode == 3) SetList(kEightOrigins);
      else if (polar == 11) SetList({{0, F, F}, {H, F, F}});
      else if (polar == 101) SetList({{F, 0, F}, {F, H, F}});
      else if (polar == 110) SetList({{F, F, 0}, {F, F, H}});
      else return false;
      return true;
    case 4:
      if (polar == 1) SetList({{0, 0, P}, {H, H, P}});
      else SetList(kTetragonalP);
      return true;
    case 5:
      if (sym.LatticeType == kR) {
        if (polar == 1) SetList({{0, 0, P}, {T2, T1, P}, {T1, T2, P}});
        else SetList({{0, 0, 0}, {0, 0, H}, {T2, T1, T1}, {T1, T2, S1}, {T2, T1, S5}, {T1, T2, T2}});
        return true;
      }
      {
        const bool thirds = sym.OriginTranslations(1, 1) == 128;
        hexagonal = 1;
        if (polar == 1 && thirds) SetList({{0, 0, F}, {T1, T2, F}, {T2, T1, F}});
        else if (polar == 1) SetList({{0, 0, P}});
        else if (thirds) SetList({{0, 0, 0}, {0, 0, H}, {T1, T2, 0}, {T1, T2, H}, {T2, T1, 0}, {T2, T1, H}});
        else {
          hexagonal = 0;
          SetList(kAlongZ);
        }
      }
      return true;
    case 6:
      SetList(kBodyDiagonal);
      return true;
    default:
      return false;
  }
}

bool NoncentricCentred(const SYMMETRY_DATA_TYPE& sym) {
  const int polar = sym.PolarCode;
  const int lattice = sym.LatticeType;
  switch (sym.FamilyCode) {
    case 1:
      SetList({{F, F, F}});
      return true;
    case 2:
      if (polar == 10) SetList({{0, P, 0}, {0, P, H}});
      else SetList({{F, 0, F}});
      return true;
    case 3:
      if (lattice == kC) SetList(polar == 1 ? OriginList{{0, 0, P}, {H, 0, P}} : kCentredC);
      else if (lattice == kA) SetList({{0, 0, P}, {H, 0, P}});
      else if (lattice == kI) SetList(polar == 1 ? OriginList{{0, 0, P}, {H, 0, P}} : kCentredI);
      else if (lattice == kF) SetList(polar == 1 ? OriginList{{0, 0, P}, {Q, Q, P}, {Q3, Q3, P}, {H, H, P}} : kQuarterDiagonal);
      else return false;
      return true;
    case 4: {
      const int number = sym.SpaceGroupNumber;
      if (polar == 1) SetList({{0, 0, P}});
      else if (lattice == kI && (number == 82 || number == 119 || number == 120 || number == 122)) SetList(kTetragonalI);
      else if (lattice == kI) SetList(kAlongZ);
      else if (sym.OriginTranslations(3, 3) != 0) SetList(kTetragonalI);
      else SetList(kAlongZ);
      return true;
    }
    case 6:
      if (lattice == kI) SetList(kOrigin);
      else if (sym.OriginTranslations(3, 3) != 96) SetList(kQuarterDiagonal);
      else SetList(kBodyDiagonal);
      return true;
    default:
      return false;
  }
}

bool CentricPrimitive(const SYMMETRY_DATA_TYPE& sym, int& hexagonal) {
  switch (sym.FamilyCode) {
    case 1:
    case 2:
    case 3:
      SetList(kEightOrigins);
      return true;
    case 4:
      SetList(kTetragonalP);
      return true;
    case 5:
      if (sym.LatticeType == kR) {
        SetList({{0, 0, 0}, {0, 0, H}, {T2, T1, T1}, {T2, T1, S5}, {T1, T2, S1}, {T1, T2, T2}});
        hexagonal = 1;
      } else {
        SetList(kAlongZ);
      }
      return true;
    case 6:
      SetList(kBodyDiagonal);
      return true;
    default:
      return false;
  }
}

bool CentricCentred(const SYMMETRY_DATA_TYPE& sym, int unique) {
  const int lattice = sym.LatticeType;
  switch (sym.FamilyCode) {
    case 1:
      SetList(kEightOrigins);
      return true;
    case 2:
      if (unique == 1) SetList({{0, 0, 0}, {0, H, 0}, {0, 0, H}, {0, H, H}});
      else if (unique == 2) SetList(kCentredC);
      else if (unique == 3) SetList({{0, 0, 0}, {H, 0, 0}, {0, H, 0}, {H, H, 0}});
      else return false;
      return true;
    case 3:
      if (lattice == kC) SetList(kCentredC);
      else if (lattice == kI) SetList(kCentredI);
      else if (lattice == kF) SetList(kBodyDiagonal);
      else return false;
      return true;
    case 4:
      SetList(kAlongZ);
      return true;
    case 6:
      if (lattice == kF) SetList(kBodyDiagonal);
      else if (lattice == kI) SetList(kOrigin);
      else return false;
      return true;
    default:
      return false;
  }
}

}  // namespace

float SearchDivisionsOfAxis(const FixedArray<float, kMaxAllowedOrigins>& list, int count) {
  float largest = -9999.0f;
  for (int e = 1; e <= count; ++e)
    if (list(e) > largest) largest = list(e);
  if (largest < 0.6f) return 2.0f;
  if (largest < 0.9f) return 32.0f;
  if (largest < 1.0f) return 4.0f;
  return largest;
}

void SetPermissibleOrigins() {
  const SYMMETRY_DATA_TYPE& sym = SymmetryData;
  ALLOWED_ORIGINS_TYPE& o = AllowedOrigins;
  SetList({});
  o.HexagonalOriginFlag = 0;
  o.OriginSearchDivisions.fill(-9999.0f);

  // Unique axis of a monoclinic group: the axis kept by its twofold (basic operator 2).
  int unique = 0;
  if (sym.Rotation(2, 3, 3) == 1) unique = 3;
  else if (sym.Rotation(2, 2, 2) == 1) unique = 2;
  else if (sym.Rotation(2, 1, 1) == 1) unique = 1;

  const bool primitive = sym.LatticeType == kP || sym.LatticeType == kR;
  bool preset = false;
  if (primitive && sym.RhombohedralAxes == 1) {
    if (sym.Centrosymmetric == 0 && sym.PolarCode != 0) SetList({{F, F, F}});
    else SetList(kBodyDiagonal);
    preset = true;
  }

  int hexagonal = 0;
  bool found = false;
  if (sym.Centrosymmetric == 0) found = primitive ? NoncentricPrimitive(sym, hexagonal) : NoncentricCentred(sym);
  else found = primitive ? CentricPrimitive(sym, hexagonal) : CentricCentred(sym, unique);

  if (found) {
    o.HexagonalOriginFlag = hexagonal;
    o.AllowedOriginsComputed = 1;
  } else if (preset) {
    o.AllowedOriginsComputed = 1;
  } else {
    o.AllowedOriginsComputed = 0;
    StandardOriginTranslations();
  }

  o.OriginSearchDivisions = {SearchDivisionsOfAxis(o.AllowedOriginX, o.AllowedOriginCount),
                             SearchDivisionsOfAxis(o.AllowedOriginY, o.AllowedOriginCount),
                             SearchDivisionsOfAxis(o.AllowedOriginZ, o.AllowedOriginCount)};
}

namespace {
const StartValue kStartValues[] = {AllowedOrigins};
}  // namespace

void ResetAllowedOrigins() { RestoreStartValues(kStartValues); }

}  // namespace ket
