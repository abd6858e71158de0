#include "core/files/zmatrix_files.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/crystal/element_table.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/files/structure_file_units.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/distance_search.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

constexpr std::string_view kZmtSuffix = " of zmt file";
// Numbers GETNUM keeps of one line.
constexpr int kLineNumbers = 50;
// Numbers an atom line needs by its place in the list: reference; distance; reference, angle;
// reference, torsion.
constexpr std::array<int, 4> kNumbersNeeded = {1, 2, 4, 6};

// Bonded partners of every atom with the length of the bond that joins them (the last record
// of a pair wins), in place of a full n x n table.
using BondPartners = std::vector<std::vector<std::pair<int, float>>>;

BondPartners PartnersOf(int n, const BondList& bonds) {
  BondPartners partners(static_cast<std::size_t>(n) + 1);
  auto add = [&](int a, int b, float length) {
    if (a < 1 || a > n || b < 1 || b > n || a == b) return;
    for (auto& [atom, l] : partners[static_cast<std::size_t>(a)]) {
      if (atom == b) {
        l = length;
        return;
      }
    }
    partners[static_cast<std::size_t>(a)].emplace_back(b, length);
  };
  for (const BOND_TYPE& bond : bonds) {
    add(bond.atom1, bond.atom2, bond.distance);
    add(bond.atom2, bond.atom1, bond.distance);
  }
  return partners;
}

// The partner of atom below `limit`, other than the excluded atoms, joined by the shortest bond
// (the lowest number among equal lengths); 0 when there is none.
int NearestPartnerBelow(const BondPartners& partners, int atom, int limit, int exclude1 = 0, int exclude2 = 0) {
  int best = 0;
  float bestLength = 0.0f;
  for (const auto& [partner, length] : partners[static_cast<std::size_t>(atom)]) {
    if (partner >= limit || partner == exclude1 || partner == exclude2) continue;
    if (best == 0 || length < bestLength || (length == bestLength && partner < best)) {
      best = partner;
      bestLength = length;
    }
  }
  return best;
}

// The lowest-numbered atom below limit other than the excluded ones; 0 when there is none.
int LowestOtherBelow(int limit, int exclude1, int exclude2 = 0) {
  for (int j = 1; j < limit; ++j) {
    if (j != exclude1 && j != exclude2) return j;
  }
  return 0;
}

Vec3 ColumnPosition(const ZMatrixValues& values, int k) { return {values(1, k), values(2, k), values(3, k)}; }

}  // namespace

float NormaliseTorsion(float t) {
  float a = std::fmod(t + 1080.0f, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  return a;
}

bool ZMatrixReferencesValid(int k, int first, int second, int third) {
  for (int r : {first, second, third}) {
    if (r < 1 || r >= k) return false;
  }
  return first != second && first != third && second != third;
}

int FirstNonFiniteAtom(int n, const ZMatrixValues& values) {
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= 3; ++i) {
      if (!std::isfinite(values(i, k))) return k;
    }
  }
  return 0;
}

void ZMatrixToCartesian(int n, ZMatrixValues& values, ZMatrixReferences& references) {
  if (n >= 1) {
    for (int i = 1; i <= 3; ++i) {
      values(i, 1) = 0.0f;
      references(i, 1) = 0;
    }
  }
  if (n >= 2) {
    values(2, 2) = 0.0f;
    values(3, 2) = 0.0f;
    references(1, 2) = 1;
    references(2, 2) = 0;
    references(3, 2) = 0;
  }
  if (n >= 3) {
    const float d = values(1, 3);
    const float theta = values(2, 3) * kDegreesToRadians;
    if (references(1, 3) == 1) {
      references(2, 3) = 2;
      values(1, 3) = d * std::cos(theta);
      values(2, 3) = d * std::sin(theta);
    } else {
      references(1, 3) = 2;
      references(2, 3) = 1;
      values(1, 3) = values(1, 2) + d * std::cos(kPi - theta);
      values(2, 3) = d * std::sin(kPi - theta);
    }
    values(3, 3) = 0.0f;
  }
  for (int k = 4; k <= n; ++k) {
    const int a = references(1, k);
    const int b = references(2, k);
    const int c = references(3, k);
    if (a < 1 || a >= k || b < 1 || b >= k || c < 1 || c >= k) continue;
    const std::array<float, 3> internal = {values(1, k), values(2, k), values(3, k)};
    const Vec3 pa = ColumnPosition(values, a);
    const Vec3 pb = ColumnPosition(values, b);
    const Vec3 pc = ColumnPosition(values, c);
    Vec3 p{};
    PlaceAtomFromInternal(internal, p, pa, pb, pc);
    for (int i = 1; i <= 3; ++i) values(i, k) = p[static_cast<std::size_t>(i - 1)];
  }
}

void ReadZMatrixFile(int unit, std::span<const float, 6> cell, AtomArray& atoms, ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  std::string line;
  if (ReadStructureLine(unit, line) != iostat::kOk) return SetErrorStatus(error, LineErrorMessage(1, kZmtSuffix));
  int n = 0;
  if (ReadStructureLine(unit, line) != iostat::kOk || !ReadListDirectedInteger(line, n))
    return SetErrorStatus(error, LineErrorMessage(2, kZmtSuffix));
  if (n < 1) return SetErrorStatus(error, "Error in zmt file: not atoms are defined");

  // The atom lines are read before anything is allocated, so that a count far beyond the file
  // ends in an error on its first missing line rather than in a huge allocation.
  std::vector<std::string> lines;
  for (int k = 1; k <= n; ++k) {
    if (ReadStructureLine(unit, line) != iostat::kOk) return SetErrorStatus(error, LineErrorMessage(k + 2, kZmtSuffix));
    lines.push_back(line);
  }

  ResizeAtomArray(atoms, 0);
  ResizeAtomArray(atoms, n, false);
  ZMatrixValues values(3, n);
  ZMatrixReferences references(3, n);
  std::array<float, kLineNumbers> reals{};
  std::array<int, kLineNumbers> integers{};
  for (int k = 1; k <= n; ++k) {
    std::string& text = lines[static_cast<std::size_t>(k - 1)];
    std::string symbol;
    SplitFirstWord(text, nullptr, &symbol);
    int count = 0;
    GETNUM(text, reals, integers, count);
    const int needed = kNumbersNeeded[static_cast<std::size_t>(std::min(k, 4) - 1)];
    if (symbol.empty() || symbol.size() > 2 || count < needed) return SetErrorStatus(error, LineErrorMessage(k + 2, kZmtSuffix));
    atoms(k).label = FitText(symbol, kAtomLabelLength);
    references(1, k) = integers[0];
    if (k >= 2) values(1, k) = reals[1];
    if (k >= 3) {
      references(2, k) = integers[2];
      values(2, k) = reals[3];
    }
    if (k >= 4) {
      references(3, k) = integers[4];
      values(3, k) = -NormaliseTorsion(reals[5]);
      if (!ZMatrixReferencesValid(k, references(1, k), references(2, k), references(3, k)))
        return SetErrorStatus(error, LineErrorMessage(k + 2, kZmtSuffix));
    }
  }

  ZMatrixToCartesian(n, values, references);
  if (const int bad = FirstNonFiniteAtom(n, values); bad != 0)
    return SetErrorStatus(error, LineErrorMessage(bad + 2, kZmtSuffix));
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= 3; ++i) atoms(k).xyz[i - 1] = values(i, k);
  }
  TransformAtomCoordsAlt(atoms, FractMatrixAx(cell));
  for (ATOM_TYPE& atom : atoms) atom.spcode = ElementIndexBySymbol(atom.label);
}

void BuildZMatrix(const AtomArray& atoms, const BondList& bonds, ZMatrixValues& values,
                  ZMatrixReferences& references) {
  const int n = AtomCount(atoms);
  values.allocate(3, n);
  references.allocate(3, n);
  if (n == 0) return;
  const BondPartners partners = PartnersOf(n, bonds);

  for (int k = 2; k <= n; ++k) {
    const int first = NearestPartnerBelow(partners, k, k);
    references(1, k) = first == 0 ? 1 : first;
  }
  for (int k = 3; k <= n; ++k) {
    const int first = references(1, k);
    int second = NearestPartnerBelow(partners, first, first);
    if (second == 0) second = NearestPartnerBelow(partners, k, k, first);
    if (second == 0) second = LowestOtherBelow(k, first);
    references(2, k) = second;
  }
  for (int k = 4; k <= n; ++k) {
    const int first = references(1, k);
    const int second = references(2, k);
    int third = NearestPartnerBelow(partners, second, second, first);
    if (third == 0) third = NearestPartnerBelow(partners, first, first, second);
    if (third == 0) third = NearestPartnerBelow(partners, k, k, first, second);
    if (third == 0) third = LowestOtherBelow(k, first, second);
    references(3, k) = third;
  }

  references(1, 1) = 1;
  if (n >= 2) {
    references(1, 2) = 1;
    references(2, 2) = 0;
    values(1, 2) = CartDistance(atoms(2).xyz, atoms(1).xyz);
  }
  if (n >= 3) {
    const int first = references(1, 3) == 1 ? 1 : 2;
    const int second = 3 - first;
    references(1, 3) = first;
    references(2, 3) = second;
    references(3, 3) = 0;
    values(1, 3) = CartDistance(atoms(3).xyz, atoms(first).xyz);
    values(2, 3) = CartAngle(atoms(3).xyz, atoms(first).xyz, atoms(second).xyz) * kRadiansToDegrees;
    values(3, 3) = 0.0f;
  }
  for (int k = 4; k <= n; ++k) {
    std::array<float, 3> internal{};
    InternalCoordinates(internal, atoms(k).xyz, atoms(references(1, k)).xyz, atoms(references(2, k)).xyz,
                        atoms(references(3, k)).xyz);
    for (int i = 1; i <= 3; ++i) values(i, k) = internal[static_cast<std::size_t>(i - 1)];
  }
}

ERROR_TYPE WriteZMatrixFile(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                            const BondList& bonds, std::span<const float, 6> cell) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (!OpenStructureOutput(fileName, unit, handle, error)) return error;
  const int out = unit;
  const int n = AtomCount(atoms);
  BondList linked = bonds;
  for (int i = 1; i <= n; ++i) {
    if (CountAtomBonds(linked, i) == 0) BondToNearestAtom(atoms, i, linked);
  }
  AtomArray cartesian;
  CopyAtomsTransformed(atoms, cartesian, OrthMatrixAx(cell));
  ZMatrixValues values;
  ZMatrixReferences references;
  BuildZMatrix(cartesian, linked, values, references);

  WriteFormatted(out, "(/,I0)", {n});
  for (int k = 1; k <= n; ++k) {
    const std::string symbol = AtomElementSymbol(cartesian(k));
    const std::string_view s(symbol);
    if (k == 1) {
      WriteFormatted(out, "(A,2X,I6)", {s, references(1, k)});
    } else if (k == 2) {
      WriteFormatted(out, "(A,2X,I6,F8.3)", {s, references(1, k), values(1, k)});
    } else if (k == 3) {
      WriteFormatted(out, "(A,2X,I6,F8.3,I6,F10.3)", {s, references(1, k), values(1, k), references(2, k), values(2, k)});
    } else {
      // A negative torsion is written plus 360 (a negative zero as zero), so torsions lie in [0, 360).
      const float torsion = values(3, k) < 0.0f ? values(3, k) + 360.0f : values(3, k) + 0.0f;
      WriteFormatted(out, "(A,2X,I6,F8.3,I6,F10.3,I6,F10.1)",
                     {s, references(1, k), values(1, k), references(2, k), values(2, k), references(3, k), torsion});
    }
  }
  if (fileName) FileClose(handle);
  return error;
}

}  // namespace ket
