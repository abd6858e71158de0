#include "core/model/atoms/atoms_uncalled.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/numerics/index_sort.hpp"
#include "core/base/numerics/random_stats.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/numerics/small_matrix.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/label_lists.hpp"
#include "core/base/text/text.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/fractions.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/atom_removal.hpp"
#include "core/model/atoms/atom_sphere.hpp"
#include "core/model/atoms/random_models.hpp"
#include "core/model/atoms/special_positions.hpp"
#include "core/model/atoms/species_codes.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

bool CentroidOutside(const Vec3& c) {
  for (float ci : c) {
    if (ci < 0.0f || ci >= 1.0f) return true;
  }
  return false;
}

bool PointOutside(std::span<const float, 3> p) {
  const float upper = 1.0f + kCellEdgeTolerance;
  for (float x : p) {
    if (x < -kCellEdgeTolerance || x >= upper) return true;
  }
  return false;
}

template <class List>
bool AllOutside(const List& list) {
  for (const auto& element : list) {
    if (!PointOutside(PositionOf(element))) return false;
  }
  return true;
}

}  // namespace

AtomArray SymOpImagesOfAtoms(int k, const AtomArray& atoms) {
  AtomArray images;
  ResizeAtomArray(images, AtomCount(atoms));
  for (int i = 1; i <= AtomCount(atoms); ++i) {
    const Vec3 p = SymOpImageOfPoint(k, atoms(i).xyz);
    for (std::size_t c = 0; c < 3; ++c) images(i).xyz[c] = p[c];
  }
  return images;
}

std::vector<std::string> SymEquivalentPositionsText(const AtomArray& atoms, std::span<const int> selection) {
  std::vector<int> chosen(selection.begin(), selection.end());
  if (chosen.empty())
    for (int i = 1; i <= atoms.size(); ++i) chosen.push_back(i);
  std::vector<std::string> texts;
  for (int i : chosen) {
    if (i < 1 || i > atoms.size()) continue;
    for (int k = 1; k <= SymmetryData.FullOperatorCount; ++k) {
      const Vec3 p = SymOpImageOfPoint(k, atoms(i).xyz);
      texts.push_back(FormatText("(1X,A,I4,3F10.5)", {TrimmedText(atoms(i).label), k, p[0], p[1], p[2]}));
    }
  }
  return texts;
}

bool CentroidOutsideCell(const AtomArray& list) { return CentroidOutside(PointCentroid(list)); }
bool CentroidOutsideCell(const PointList& list) { return CentroidOutside(PointCentroid(list)); }

bool AllPointsOutsideCell(const AtomArray& list) { return AllOutside(list); }
bool AllPointsOutsideCell(const PointList& list) { return AllOutside(list); }

namespace {

// Positions drawn again for one atom that lies too close to another before the last draw stays.
constexpr int kMaxRejections = 20;

// One species' share of the atoms: the next count atoms get spcode (and elem when setElem).
struct SpeciesShare {
  int spcode = 0;
  int elem = 0;
  int count = 0;
};

// Gives the atoms their species share by share, in atom order; atoms left over take the species
// of the last atom that got one.
void ShareOutSpecies(AtomArray& atoms, const std::vector<SpeciesShare>& shares, bool setElem) {
  const int n = AtomCount(atoms);
  int next = 1;
  for (const SpeciesShare& share : shares) {
    for (int k = 0; k < share.count && next <= n; ++k, ++next) {
      atoms(next).spcode = share.spcode;
      if (setElem) atoms(next).elem = share.elem;
    }
    if (next > n) break;
  }
  if (next == 1) return;
  const ATOM_TYPE& last = atoms(next - 1);
  for (int i = next; i <= n; ++i) {
    atoms(i).spcode = last.spcode;
    if (setElem) atoms(i).elem = last.elem;
  }
}

// Number of symmetry operators that divides the cell content.
float OperatorCount() { return static_cast<float>(std::max(SymmetryData.FullOperatorCount, 1)); }

// Three (or six) uniform numbers in [0, 1).
Array<float> Draw(int n) {
  Array<float> r(n);
  FillRandomUniform(r, n, 0.0f, 1.0f);
  return r;
}

void SetPosition(ATOM_TYPE& atom, const Array<float>& r) {
  for (int i = 0; i < 3; ++i) atom.xyz[i] = r(i + 1);
}

// True when another of atoms 1..l, or an image of one, lies within radius of atom l.
bool Crowded(const AtomArray& atoms, int l, float radius) {
  AtomArray first(l);
  for (int i = 1; i <= l; ++i) first(i) = atoms(i);
  int count = 0;
  FindAtomsInSphere(first, l, radius, kSphereAllImages, count);
  return count > 0;
}

void PlaceSingleAtoms(AtomArray& atoms, int u, std::optional<float> minDistance) {
  ResizeAtomArray(atoms, 0);
  if (u < 1) return;
  ResizeAtomArray(atoms, u);
  SetPosition(atoms(1), Draw(3));
  for (int l = 2; l <= u; ++l) {
    for (int rejections = 0;; ++rejections) {
      SetPosition(atoms(l), Draw(3));
      if (!minDistance || rejections == kMaxRejections || !Crowded(atoms, l, *minDistance)) break;
    }
  }
}

// A triple (or its first two atoms and first bond, when pair) at a random place and orientation.
void AppendTriple(AtomArray& atoms, BondList& bonds, float d, float angle, bool pair) {
  const Array<float> r = Draw(6);
  AtomArray unit;
  BondList unitBonds;
  const float origin[3] = {r(1), r(2), r(3)};
  MakeTriatomicUnit(unit, d, angle, SharedMatrixA, origin, unitBonds);
  if (pair) {
    ResizeAtomArray(unit, 2);
    ResizeBondArray(unitBonds, 1);
  }
  const float turn[3] = {r(4), r(5), r(6)};
  RotatePointsAboutCentroid(unit, turn);
  int n = 0;
  AppendAtoms(atoms, unit, n, &bonds, &unitBonds);
}

void AppendPair(AtomArray& atoms, BondList& bonds, float d) {
  const Array<float> r = Draw(6);
  AtomArray pair(2);
  BondList pairBonds(1);
  pairBonds(1) = BOND_TYPE{1, 2, d, 0.3f, 0};
  SetPosition(pair(1), r);
  const float along[3] = {d, 0.0f, 0.0f};
  float step[3];
  MatVecMul3(std::span<const float, 9>(SharedMatrixA.data(), 9), along, step);
  for (int i = 0; i < 3; ++i) pair(2).xyz[i] = pair(1).xyz[i] + step[i];
  const float turn[3] = {r(4), r(5), r(6)};
  RotatePointsAboutCentroid(pair, turn);
  int n = 0;
  AppendAtoms(atoms, pair, n, &bonds, &pairBonds);
}

}  // namespace

void MakeTriatomicUnit(AtomArray& atoms, float d, float angle, const Matrix33& m, std::span<const float, 3> origin,
                       BondList& bonds) {
  if (AtomCount(atoms) < 3) ResizeAtomArray(atoms, 3);
  if (BondCount(bonds) < 2) ResizeBondArray(bonds, 2);
  const float theta = angle * kDegreesToRadians;
  const float start[3][3] = {{0.0f, 0.0f, 0.0f}, {d, 0.0f, 0.0f}, {d * std::cos(theta), d * std::sin(theta), 0.0f}};
  for (int i = 1; i <= 3; ++i) {
    atoms(i) = ATOM_TYPE{};
    MatVecMul3(std::span<const float, 9>(m.data(), 9), start[i - 1], atoms(i).xyz);
    for (std::size_t k = 0; k < 3; ++k) atoms(i).xyz[k] += origin[k];
  }
  bonds(1) = BOND_TYPE{1, 2, d, 0.3f, 0};
  bonds(2) = BOND_TYPE{1, 3, d, 0.3f, 0};
}

void BuildRandomModel(int unitSize, AtomArray& atoms, BondList& bonds, float d, float angle, std::optional<int> count,
                      std::optional<float> minDistance) {
  ResizeBondArray(bonds, 0);
  if (unitSize < 1) return;
  int f = 0;
  if (count) {
    f = *count;
  } else {
    int heavy = 0;
    for (int s = 1; s <= SpeciesCount; ++s) {
      if (SpeciesAtomicNumber(s) >= 2) heavy += SpeciesCellCount(s);
    }
    f = Nint(static_cast<float>(heavy) / OperatorCount());
  }
  const int u = f / unitSize;
  const int h = f % unitSize;
  const std::span<const float, 6> cell(CurrentCell.data(), 6);
  SharedMatrixB = OrthMatrixCz(cell);
  SharedMatrixA = FractMatrixCz(cell);

  if (unitSize == 1) {
    PlaceSingleAtoms(atoms, u, minDistance);
  } else {
    ResizeAtomArray(atoms, 0);
    if (unitSize == 2 || unitSize == 3) {
      for (int k = 1; k <= u; ++k) {
        if (unitSize == 2) AppendPair(atoms, bonds, d);
        else AppendTriple(atoms, bonds, d, angle, false);
      }
    }
  }
  if (h == 1) {
    AtomArray single(1);
    SetPosition(single(1), Draw(3));
    int n = 0;
    AppendAtoms(atoms, single, n);
  } else if (h == 2) {
    AppendTriple(atoms, bonds, d, angle, true);
  }

  std::vector<SpeciesShare> shares;
  for (int s = SpeciesCount; s >= 1; --s) {
    if (SpeciesAtomicNumber(s) == 1 && IncludeHydrogens == 0) continue;
    shares.push_back({kSpeciesCodeStep * s, 0, Nint(static_cast<float>(SpeciesCellCount(s)) / OperatorCount())});
  }
  ShareOutSpecies(atoms, shares, false);
  RelabelBySpecies(atoms);
}

void AssignSpeciesByContent(AtomArray& atoms, const ElementList& species, int divisor, int includeHydrogens) {
  std::vector<SpeciesShare> shares;
  const int m = species.allocated() ? static_cast<int>(species.size()) : 0;
  for (int s = m; s >= 1; --s) {
    const ElementRecord& record = species(species.lbound() + s - 1);
    if (record.AtomicNumber == 1 && includeHydrogens == 0) continue;
    shares.push_back({kSpeciesCodeStep * s, record.TableIndex, Nint(record.CellCount / static_cast<float>(std::max(divisor, 1)))});
  }
  ShareOutSpecies(atoms, shares, true);
  RelabelBySpecies(atoms);
}

void MergeBondTriples(BondTripleList& out, const BondTripleList& first, const BondTripleList& second, int offset) {
  const int nA = first(1);
  const int nB = second(1);
  out = BondTripleList(3 * (nA + nB) + 1);
  out(1) = nA + nB;
  for (int i = 2; i <= 3 * nA + 1; ++i) out(i) = first(i);
  for (int b = 1; b <= nB; ++b) {
    const int to = 3 * (nA + b) - 1;
    out(to) = second(3 * b - 1) + offset;
    out(to + 1) = second(3 * b) + offset;
    out(to + 2) = second(3 * b + 1);
  }
}

void PlaneThroughAtoms(std::array<float, 4>& plane, const AtomArray& atoms, std::span<const int> list,
                       bool cartesian) {
  const int m = list.empty() ? AtomCount(atoms) : static_cast<int>(list.size());
  plane = {0.0f, 0.0f, 0.0f, 0.0f};
  if (m <= 2) return;
  const Matrix33 orth = OrthMatrixCz(std::span<const float, 6>(CurrentCell.data(), 6));
  Array<float, 2> points(3, m);
  for (int k = 1; k <= m; ++k) {
    const ATOM_TYPE& atom = atoms(list.empty() ? k : list[static_cast<std::size_t>(k - 1)]);
    const ATOM_TYPE placed = cartesian ? atom : TransformedAtom(atom, orth);
    for (int i = 1; i <= 3; ++i) points(i, k) = placed.xyz[i - 1];
  }
  if (m == 3) {
    const auto p = [&](int k) { return Vec3{points(1, k), points(2, k), points(3, k)}; };
    plane = PlaneFromThreePoints(p(1), p(2), p(3), 1);
  } else {
    FitLSQPlane(points, plane);
  }
}

int SymCodeOperator(int code) { return code / 1000; }

std::optional<int> ShiftSymCode(int code, const LatticeShift& d) {
  LatticeShift t = SymCodeTranslation(code);
  for (std::size_t i = 0; i < 3; ++i) t[i] += d[i];
  return PackSymOpCode(SymCodeOperator(code), t);
}

void CompactImageList(ImageList& list, const Array<int>& flags) {
  std::vector<int> renumbered(static_cast<std::size_t>(flags.size()) + 1, 0);
  int kept = 0;
  for (int i = 1; i <= static_cast<int>(flags.size()); ++i) {
    if (flags(i) > 0) renumbered[static_cast<std::size_t>(i)] = ++kept;
  }
  std::vector<ImageTriplet> entries;
  for (const ImageTriplet& e : list) {
    if (flags(e.src) > 0) entries.push_back({renumbered[static_cast<std::size_t>(e.src)], e.op, e.symcode});
  }
  ResizePointArrayKeep(list, static_cast<int>(entries.size()), false);
  for (std::size_t k = 0; k < entries.size(); ++k) list.flat(k) = entries[k];
}

void MultiplicitySiteFactors(AtomArray& atoms, float tolerance) {
  const int n = atoms.allocated() ? static_cast<int>(atoms.size()) : 0;
  const int nops = SymmetryData.FullOperatorCount;
  if (nops < 1) return;
  Array<float, 2> images(3, nops);
  auto column = [&](int k) {
    return std::array<float, 3>{images(1, k), images(2, k), images(3, k)};
  };
  for (int a = 1; a <= n; ++a) {
    GenerateSymEquivalents(Position(atoms(a).xyz), images);
    std::vector<bool> distinct(static_cast<std::size_t>(nops) + 1, true);
    for (int i = 1; i <= nops - 1; ++i) {
      if (!distinct[static_cast<std::size_t>(i)]) continue;
      const auto p = column(i);
      for (int m = i + 1; m <= nops; ++m) {
        if (!distinct[static_cast<std::size_t>(m)]) continue;
        const auto q = column(m);
        if (NearestCellImageLength(Position(p), Position(q), CurrentMetricTensor) <= tolerance)
          distinct[static_cast<std::size_t>(m)] = false;
      }
    }
    int count = 0;
    for (int k = 1; k <= nops; ++k)
      if (distinct[static_cast<std::size_t>(k)]) ++count;
    atoms(a).sitefac = static_cast<float>(count) / static_cast<float>(nops);
    const std::string name = "OCC." + TrimmedText(atoms(a).label);
    WriteListDirected(0, {std::string_view(name), atoms(a).sitefac});
  }
}

bool AtomHasAtomicNumber(const ATOM_TYPE& atom, int z) { return AtomicNumberOfAtom(atom) == z; }

int CountAtomsWithAtomicNumber(const AtomArray& atoms, int z) {
  return static_cast<int>(
      std::count_if(atoms.begin(), atoms.end(), [z](const ATOM_TYPE& a) { return AtomicNumberOfAtom(a) == z; }));
}

int CountHydrogens(const AtomArray& atoms) { return CountAtomsWithAtomicNumber(atoms, 1); }

bool FirstAtomicNumberPresent(const AtomArray& atoms, std::span<const int> zlist, int& position) {
  for (std::size_t k = 0; k < zlist.size(); ++k) {
    if (AnyAtomWithAtomicNumber(atoms, zlist[k])) {
      position = static_cast<int>(k) + 1;
      return true;
    }
  }
  position = static_cast<int>(zlist.size()) + 1;
  return false;
}

// 1.6605438 converts daltons per cubic angstrom into grams per cubic centimetre.
float CrystalDensity(float mass, float volume, int z) { return static_cast<float>(z) * 1.6605438f * mass / volume; }

int IsolatedAtomHybridisation(int atom, const BondList& bonds, int z) {
  if (CountAtomBonds(bonds, atom) != 0) return 0;
  return (z == 5 || z == 6 || z == 7 || z == 8 || z == 16) ? 3 : 0;
}

bool LabelRepeatsEarlier(const AtomArray& atoms, int n) {
  if (n < 2) return false;
  for (int i = 1; i < n; ++i) {
    if (EqualNoCase(atoms(i).label, atoms(n).label)) return true;
  }
  return false;
}

int HighestLabelNumber(const AtomArray& atoms, std::optional<std::string_view> label, std::string_view text) {
  std::string prefix(text);
  if (label) {
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(*label, &prefix, number, status);
  }
  int highest = 0;
  for (const ATOM_TYPE& a : atoms) {
    std::string letters;
    int number = 0;
    int status = 0;
    SplitLabelLettersDigits(a.label, &letters, number, status);
    if (status == 0 && EqualNoCase(letters, prefix)) highest = std::max(highest, number);
  }
  return highest;
}

int ValueForKey(int value, std::span<const int> keys, std::span<const int> values) {
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    if (keys[i] == value) return values[i];
  }
  return 0;
}

namespace {

int AtomicNumberOfRow(int row) { return row >= 1 && row <= ElementCount ? ElementTable(row).AtomicNumber : 0; }

}  // namespace

void CellContentFromAtoms(const AtomArray& atoms, ElementList& list) {
  // The atomic numbers stand in for table rows here, which picks the neutral element of an ion.
  std::vector<int> numbers;
  for (const ATOM_TYPE& a : atoms) numbers.push_back(AtomicNumberOfRow(a.elem));
  ElementListFromIndices(list, numbers);
  const int n = AllocatedExtent(list);
  if (n == 0) return;
  std::vector<float> counts(static_cast<std::size_t>(n), 0.0f);
  std::vector<float> occupancy(static_cast<std::size_t>(n), 1.0f);
  std::vector<int> denominators(static_cast<std::size_t>(n), 1);
  for (int k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    for (const ATOM_TYPE& a : atoms) {
      if (AtomicNumberOfRow(a.elem) != list(k).AtomicNumber) continue;
      counts[j] += a.sitefac;
      occupancy[j] *= a.occ;
    }
    denominators[j] = RealToFraction(counts[j]).Denominator;
  }
  const int lcm = LcmOfList(denominators);
  for (int k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    list(k).CellCount = counts[j] * static_cast<float>(lcm) * occupancy[j];
  }
}

float ElementWeightedMean(const AtomArray& atoms, float f) {
  ElementList list;
  AtomElementList(atoms, list);
  float sum = 0.0f;
  float weighted = 0.0f;
  for (int k = 1; k <= AllocatedExtent(list); ++k) {
    float present = 0.0f;
    for (const ATOM_TYPE& a : atoms) {
      if (a.elem == list(k).TableIndex) present += a.occ * a.sitefac;
    }
    const float weight = present * list(k).AtomicWeight;
    sum += weight;
    weighted += weight * list(k).AnomalousMo(3);
  }
  return sum > 0.0f ? f * weighted / sum : 0.0f;
}

void AssignElementsByKey(AtomArray& atoms, const ElementList& list, int mode) {
  const int natoms = static_cast<int>(atoms.size());
  if (natoms == 0) return;
  const int nlist = AllocatedExtent(list);
  if (nlist == 0) {
    for (ATOM_TYPE& a : atoms) a.spcode = 0;
    return;
  }
  auto element_key = [mode](const ElementRecord& r) {
    if (mode == 0) return static_cast<float>(r.AtomicNumber);
    return mode == 1 ? std::fabs(r.NeutronLength) : r.ElectronPower;
  };
  ElementList sorted;
  CopyElementList(sorted, list);
  SortElementList(sorted, mode, -1);
  // By atomic number the hydrogens, last in the sorted list, are never seen as peaks; a list of
  // hydrogen alone keeps it, so that one entry always takes part.
  const int m = (mode == 0 && nlist > 1 && sorted(nlist).AtomicNumber == 1) ? nlist - 1 : nlist;

  std::vector<float> keys(static_cast<std::size_t>(natoms));
  for (int i = 1; i <= natoms; ++i) keys[static_cast<std::size_t>(i - 1)] = mode == 1 ? std::fabs(atoms(i).zcode) : atoms(i).zcode;
  std::vector<int> order(static_cast<std::size_t>(natoms));
  indexx(keys, order);
  const float top = element_key(sorted(1));
  const float scale = top != 0.0f ? keys[static_cast<std::size_t>(order.back() - 1)] / top : 1.0f;

  std::vector<float> remaining(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k) remaining[static_cast<std::size_t>(k - 1)] = sorted(k).CellCount;
  std::vector<float> differences(static_cast<std::size_t>(m));
  std::vector<int> nearest(static_cast<std::size_t>(m));
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ATOM_TYPE& atom = atoms(*it);
    const float a = keys[static_cast<std::size_t>(*it - 1)];
    for (int k = 1; k <= m; ++k) differences[static_cast<std::size_t>(k - 1)] = std::fabs(element_key(sorted(k)) * scale - a);
    indexx(differences, nearest);
    int chosen = m;
    int previous = 0;
    for (const int k : nearest) {
      if (remaining[static_cast<std::size_t>(k - 1)] > 0.0f && k > previous) {
        chosen = k;
        break;
      }
      previous = k;
    }
    atom.elem = sorted(chosen).TableIndex;
    remaining[static_cast<std::size_t>(chosen - 1)] -= static_cast<float>(SymmetryData.FullOperatorCount) * atom.sitefac;
  }

  std::vector<int> rows;
  for (const ATOM_TYPE& a : atoms) rows.push_back(a.elem);
  std::vector<int> codes(rows.size());
  MatchSpeciesCodes(codes, rows, list);
  for (int i = 1; i <= natoms; ++i) atoms(i).spcode = codes[static_cast<std::size_t>(i - 1)];
}

}  // namespace ket
