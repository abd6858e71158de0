#include "core/crystal/element_list.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/array_resize.hpp"
#include "core/base/numerics/index_sort.hpp"
#include "core/base/io/binary_fields.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"

namespace ket {

namespace {

// Default valence by atomic number 1..104.
constexpr std::array<int, 104> kDefaultValence = {
    1, 0, 1, 2, 3, 4, -3, -2, -1, 0,  1, 2, 3, 4, 5, 4, -1, 0, 1, 2,  3, 4, 5, 6, 4, 3, 3, 2, 2, 2,
    3, 4, 3, 6, -1, 2, 1, 2, 3, 4,    5, 6, 7, 3, 3, 2, 1, 2, 3, 4,   3, 6, -1, 4, 1, 2, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,     3, 4, 5, 6, 4, 4, 3, 2, 3, 2,   3, 2, 3, 2, -1, 0, 1, 2, 3, 4,
    5, 6, 5, 4, 3, 3, 3, 3, 3, 3,     3, 3, 3, 4};

// Highest valence by atomic number 1..108.
constexpr std::array<int, 108> kMaximumValence = {
    1, 0, 1, 2, 3, 4, 5, 2, 1, 0,  1, 2, 3, 4, 5, 6, 7, 2, 1, 2,  3, 4, 5, 6, 7, 6, 5, 4, 4, 2,
    3, 4, 5, 6, 7, 2, 1, 2, 3, 4,  5, 6, 7, 8, 6, 6, 4, 2, 3, 4,  5, 6, 7, 8, 1, 2, 3, 4, 4, 4,
    3, 3, 3, 3, 4, 4, 3, 3, 3, 3,  3, 4, 5, 6, 7, 8, 8, 6, 5, 4,  3, 4, 5, 6, 7, 6, 1, 2, 3, 4,
    5, 6, 7, 8, 7, 8, 4, 4, 4, 3,  3, 3, 3, 4, 5, 6, 7, 8};

// Pauling electronegativity by atomic number 1..103 (0 for the noble gases).
constexpr std::array<float, 103> kElectronegativity = {
    2.2f,  0.0f,  0.98f, 1.57f, 2.04f, 2.55f, 3.04f, 3.44f, 3.98f, 0.0f,
    0.93f, 1.31f, 1.61f, 1.9f,  2.19f, 2.58f, 3.16f, 0.0f,  0.82f, 1.31f,
    1.36f, 1.54f, 1.63f, 1.66f, 1.55f, 1.83f, 1.88f, 1.91f, 1.9f,  1.65f,
    1.81f, 2.01f, 2.18f, 2.55f, 2.96f, 3.0f,  0.82f, 0.95f, 1.22f, 1.33f,
    1.6f,  2.16f, 1.9f,  2.2f,  2.28f, 2.2f,  1.93f, 1.69f, 1.78f, 1.96f,
    2.05f, 2.1f,  2.66f, 2.6f,  0.96f, 0.98f, 1.1f,  1.12f, 1.13f, 1.14f,
    1.13f, 1.17f, 1.2f,  1.2f,  1.1f,  1.22f, 1.23f, 1.24f, 1.25f, 1.1f,
    1.27f, 1.3f,  1.5f,  2.36f, 1.9f,  2.2f,  2.2f,  2.28f, 2.54f, 2.0f,
    1.62f, 1.87f, 2.02f, 2.0f,  2.2f,  2.2f,  0.7f,  0.92f, 1.1f,  1.3f,
    1.5f,  1.38f, 1.36f, 1.28f, 1.13f, 1.28f, 1.3f,  1.28f, 1.3f,  1.3f,
    1.3f,  1.3f,  1.3f};

// Atomic volume in Angstrom^3 by atomic number 1..100.
constexpr std::array<float, 100> kAtomicVolume = {
    5.08f, 10.0f, 22.6f, 36.0f, 13.24f, 13.87f, 11.8f, 11.39f, 11.17f, 20.0f,
    26.0f, 36.0f, 39.6f, 37.3f, 29.5f,  25.2f,  25.8f, 30.0f,  36.0f,  45.0f,
    42.0f, 27.3f, 24.0f, 28.1f, 31.9f,  30.4f,  29.4f, 26.0f,  26.9f,  39.0f,
    37.8f, 41.6f, 36.4f, 30.3f, 32.7f,  40.0f,  42.0f, 47.0f,  44.0f,  27.0f,
    37.0f, 38.0f, 38.0f, 37.3f, 31.2f,  35.0f,  35.0f, 51.0f,  55.0f,  52.8f,
    48.0f, 46.7f, 46.2f, 45.0f, 46.0f,  66.0f,  58.0f, 54.0f,  57.0f,  50.0f,
    55.0f, 50.0f, 53.0f, 56.0f, 45.0f,  50.0f,  42.0f, 54.0f,  49.0f,  59.0f,
    35.0f, 40.0f, 43.0f, 38.8f, 42.7f,  41.9f,  34.3f, 38.0f,  43.0f,  38.0f,
    54.0f, 52.0f, 60.0f, 50.0f, 55.0f,  60.0f,  70.0f, 60.0f,  74.0f,  56.0f,
    60.0f, 58.0f, 45.0f, 70.0f, 17.0f,  70.0f,  70.0f, 70.0f,  70.0f,  70.0f};

template <class T, std::size_t N>
T TableValue(const std::array<T, N>& table, int z, T below, T above) {
  if (z < 1) return below;
  if (z > static_cast<int>(N)) return above;
  return table[static_cast<std::size_t>(z - 1)];
}

// Occurrences of each table index 0..ElementCount; indices outside that range are not counted.
std::vector<int> CountTableIndices(std::span<const int> indices) {
  std::vector<int> counts(static_cast<std::size_t>(std::max(ElementCount, 0)) + 1, 0);
  for (int i : indices) {
    if (i >= 0 && i <= ElementCount) ++counts[static_cast<std::size_t>(i)];
  }
  return counts;
}

template <long N>
void PutFloats(unsigned char* p, const FixedArray<float, N>& values) {
  for (long i = 1; i <= N; ++i) PutFloatLE(p + 4 * (i - 1), values(i));
}
template <long N>
void GetFloats(const unsigned char* p, FixedArray<float, N>& values) {
  for (long i = 1; i <= N; ++i) values(i) = GetFloatLE(p + 4 * (i - 1));
}

}  // namespace

void SetElementArraySize(Array<ElementRecord>& array, int u, int lower) {
  GrowElementList(array, u, true, lower);
}

void GrowElementList(ElementList& list, int u, bool keep, int lower) {
  if (u == 0) {
    if (list.allocated()) list.deallocate();
    return;
  }
  if (!list.allocated()) {
    list.allocate(Bounds(lower, u));
    return;
  }
  const long old_upper = list.empty() ? 0 : list.ubound();
  if (u == old_upper) return;
  ElementList resized(Bounds(lower, u));
  if (keep) {
    const long kept = std::min({static_cast<long>(std::min<long>(u, old_upper)) - lower + 1, list.size(),
                                resized.size()});
    for (long i = 0; i < kept; ++i) resized.flat(static_cast<std::size_t>(i)) = std::move(list.flat(static_cast<std::size_t>(i)));
  }
  list = std::move(resized);
}

int AllocatedExtent(const ElementList& list) { return list.allocated() ? static_cast<int>(list.size()) : 0; }

int FindElementInList(const ElementList& list, int z) {
  const int n = AllocatedExtent(list);
  for (int i = 1; i <= n; ++i) {
    if (list(i).AtomicNumber == z) return i;
  }
  return 0;
}

void AddElementToList(ElementList& list, int z, std::optional<int> count, std::optional<int> multiplier, bool* added) {
  if (added) *added = false;
  if (FindElementInList(list, z) > 0) return;
  const int n = AllocatedExtent(list) + 1;
  GrowElementList(list, n, true);
  ElementRecord& r = list(n);
  const int k = (z >= 1 && z <= kMaxElementZ) ? ElementIndexByZ[z] : 0;
  r = k > 0 ? ElementTable(k) : ElementRecord{};
  if (count) r.CellCount = static_cast<float>(*count);
  if (multiplier && *multiplier > 0) r.CellCount *= static_cast<float>(*multiplier);
  if (added) *added = true;
}

void CopyElementList(ElementList& destination, const ElementList& source) {
  const int n = AllocatedExtent(source);
  if (AllocatedExtent(destination) == n) {
    for (int i = 0; i < n; ++i) destination.flat(static_cast<std::size_t>(i)) = source.flat(static_cast<std::size_t>(i));
    return;
  }
  if (destination.allocated()) destination.deallocate();
  if (n == 0) return;
  destination.allocate(n);
  for (int i = 0; i < n; ++i) destination.flat(static_cast<std::size_t>(i)) = source.flat(static_cast<std::size_t>(i));
}

void AppendElementList(ElementList& destination, const ElementList& source) {
  const int m = AllocatedExtent(source);
  if (m == 0) return;
  const int c = AllocatedExtent(destination);
  GrowElementList(destination, c + m, true);
  int next = c;
  for (int j = 1; j <= m; ++j) {
    const ElementRecord& r = source(j);
    bool present = false;
    for (int i = 1; i <= c && !present; ++i) present = destination(i).TableIndex == r.TableIndex;
    if (!present) destination(++next) = r;
  }
  GrowElementList(destination, next, true);
}

void ElementListFromIndices(ElementList& list, std::span<const int> indices) {
  const std::vector<int> counts = CountTableIndices(indices);
  int k = 0;
  for (int i = 1; i <= ElementCount; ++i) k += counts[static_cast<std::size_t>(i)] > 0 ? 1 : 0;
  if (k == 0) {
    if (list.allocated()) list.deallocate();
    return;
  }
  if (!(list.allocated() && list.lbound() == 1 && list.ubound() == k)) list.allocate(k);
  int next = 0;
  for (int i = 1; i <= ElementCount; ++i) {
    const int occurrences = counts[static_cast<std::size_t>(i)];
    if (occurrences == 0) continue;
    ElementRecord& r = list(++next);
    r = ElementTable(i);
    r.CellCount = static_cast<float>(occurrences);
  }
}

void ElementIndexHistogram(std::span<const int> indices, int& found, std::span<int> counts,
                           std::span<int> found_indices) {
  const std::vector<int> occurrences = CountTableIndices(indices);
  found = 0;
  // Ascending table order already is the order an index sort of the found indices gives.
  for (int i = 1; i <= ElementCount; ++i) {
    const int c = occurrences[static_cast<std::size_t>(i)];
    if (c == 0) continue;
    const auto j = static_cast<std::size_t>(found++);
    if (j < counts.size()) counts[j] = c;
    if (j < found_indices.size()) found_indices[j] = i;
  }
}

void SortElementList(ElementList& list, int mode, std::optional<int> order, Array<int>* permutation) {
  const int n = AllocatedExtent(list);
  if (n == 0 || mode < 0 || mode > 2) return;
  Array<int> index(n);
  if (mode == 0) {
    Array<int> keys(n);
    for (int i = 1; i <= n; ++i) keys(i) = list(i).AtomicNumber;
    indexx_int(std::span<const int>(keys.data(), static_cast<std::size_t>(n)), std::span<int>(index.data(), static_cast<std::size_t>(n)));
  } else {
    Array<float> keys(n);
    for (int i = 1; i <= n; ++i) keys(i) = mode == 1 ? std::fabs(list(i).NeutronLength) : list(i).ElectronPower;
    indexx(std::span<const float>(keys.data(), static_cast<std::size_t>(n)), std::span<int>(index.data(), static_cast<std::size_t>(n)));
  }
  if (order && *order < 0) std::reverse(index.begin(), index.end());
  ElementList sorted(n);
  for (int k = 1; k <= n; ++k) sorted(k) = list(index(k));
  list = std::move(sorted);
  if (permutation) {
    ResizeArray4(*permutation, n, false);
    for (int k = 1; k <= n; ++k) (*permutation)(k) = index(k);
  }
}

bool ElementRecordsEqual(const ElementRecord& a, const ElementRecord& b) {
  return EqualNoCase(a.Symbol, b.Symbol) && a.CellCount == b.CellCount;
}

bool ElementListsEqual(const ElementList& a, const ElementList& b) {
  const int n = AllocatedExtent(a);
  if (n == 0 || AllocatedExtent(b) != n) return false;
  for (int i = 1; i <= n; ++i) {
    bool found = false;
    for (int j = 1; j <= n && !found; ++j) found = ElementRecordsEqual(a(i), b(j));
    if (!found) return false;
  }
  return true;
}

void PackElementRecord(const ElementRecord& r, unsigned char* p) {
  PutInt32LE(p + 0, r.AtomicNumber);
  PutTextField(p + 4, r.ElementName, 20);
  PutTextField(p + 24, r.Symbol, 8);
  PutFloatLE(p + 32, r.AtomicWeight);
  PutFloatLE(p + 36, r.CovalentRadius);
  PutFloatLE(p + 40, r.VdwRadius);
  PutFloats(p + 44, r.XrayA);
  PutFloats(p + 60, r.XrayB);
  PutFloatLE(p + 76, r.XrayC);
  PutFloats(p + 80, r.AnomalousMo);
  PutFloats(p + 92, r.AnomalousCu);
  PutFloats(p + 104, r.ElectronA);
  PutFloats(p + 120, r.ElectronB);
  PutFloatLE(p + 136, r.ElectronC);
  PutFloatLE(p + 140, r.NeutronLength);
  PutFloatLE(p + 144, r.CellCount);
  PutInt32LE(p + 148, r.RadiationType);
  PutInt32LE(p + 152, r.Charge);
  PutInt32LE(p + 156, r.TableIndex);
  PutFloatLE(p + 160, r.ElectronPower);
  PutInt32LE(p + 164, r.Spare);
}

ElementRecord UnpackElementRecord(const unsigned char* p) {
  ElementRecord r;
  r.AtomicNumber = GetInt32LE(p + 0);
  r.ElementName = TrimmedText(GetTextField(p + 4, 20));
  r.Symbol = TrimmedText(GetTextField(p + 24, 8));
  r.AtomicWeight = GetFloatLE(p + 32);
  r.CovalentRadius = GetFloatLE(p + 36);
  r.VdwRadius = GetFloatLE(p + 40);
  GetFloats(p + 44, r.XrayA);
  GetFloats(p + 60, r.XrayB);
  r.XrayC = GetFloatLE(p + 76);
  GetFloats(p + 80, r.AnomalousMo);
  GetFloats(p + 92, r.AnomalousCu);
  GetFloats(p + 104, r.ElectronA);
  GetFloats(p + 120, r.ElectronB);
  r.ElectronC = GetFloatLE(p + 136);
  r.NeutronLength = GetFloatLE(p + 140);
  r.CellCount = GetFloatLE(p + 144);
  r.RadiationType = GetInt32LE(p + 148);
  r.Charge = GetInt32LE(p + 152);
  r.TableIndex = GetInt32LE(p + 156);
  r.ElectronPower = GetFloatLE(p + 160);
  r.Spare = GetInt32LE(p + 164);
  return r;
}

void WriteElementList(int unit, const ElementList& list) {
  const int n = AllocatedExtent(list);
  unsigned char count[4];
  PutInt32LE(count, n);
  UnitWriteRecord(unit, count, sizeof count);
  if (n < 1) return;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * kElementRecordBytes);
  for (int i = 1; i <= n; ++i) PackElementRecord(list(i), bytes.data() + static_cast<std::size_t>(i - 1) * kElementRecordBytes);
  UnitWriteRecord(unit, bytes.data(), bytes.size());
}

void ReadElementList(int unit, ElementList& list, ERROR_TYPE& error) {
  if (list.allocated()) list.deallocate();
  error = ERROR_TYPE{};
  std::vector<unsigned char> bytes;
  if (UnitReadRecord(unit, bytes) != 0 || bytes.size() < 4) {
    SetErrorStatus(error, "Error on reading cell content");
    return;
  }
  const int n = GetInt32LE(bytes.data());
  if (n <= 0) return;
  // The count comes from a file: a corrupt one must not drive the allocation.
  if (n > kMaxElementListRecords) {
    SetErrorStatus(error, "Error on reading cell content");
    return;
  }
  if (UnitReadRecord(unit, bytes) != 0 || bytes.size() < static_cast<std::size_t>(n) * kElementRecordBytes) {
    SetErrorStatus(error, "Error on reading cell content");
    return;
  }
  list.allocate(n);
  for (int i = 1; i <= n; ++i) list(i) = UnpackElementRecord(bytes.data() + static_cast<std::size_t>(i - 1) * kElementRecordBytes);
}

float Sigma3OverSigma2(const ElementList& list, int neutron) {
  const int n = AllocatedExtent(list);
  if (n == 0) return 0.0f;
  float sigma2 = 0.0f;
  float sigma3 = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float z = neutron != 0 ? list(i).NeutronLength : static_cast<float>(list(i).AtomicNumber);
    sigma2 += list(i).CellCount * z * z;
    sigma3 += list(i).CellCount * z * z * z;
  }
  return sigma3 / std::sqrt(sigma2 * sigma2 * sigma2);
}

float FormulaWeight(std::span<const int> indices, std::span<const float> counts) {
  float weight = 0.0f;
  for (std::size_t i = 0; i < indices.size() && i < counts.size(); ++i) {
    if (indices[i] > 0 && indices[i] <= ElementCount) weight += ElementTable(indices[i]).AtomicWeight * counts[i];
  }
  return weight;
}

float ContentVolume(const ElementList& list, std::span<const float> weights) {
  const int n = AllocatedExtent(list);
  float volume = 0.0f;
  for (int i = 1; i <= n && static_cast<std::size_t>(i) <= weights.size(); ++i) {
    // The record's atomic number names a table record, which for a table in Z order is itself.
    const int k = list(i).AtomicNumber;
    const int z = (k >= 1 && k <= ElementCount) ? ElementTable(k).AtomicNumber : 0;
    volume += AtomicVolume(z) * weights[static_cast<std::size_t>(i - 1)];
  }
  return volume;
}

int CountIntValue(int value, std::span<const int> values) {
  return static_cast<int>(std::count(values.begin(), values.end(), value));
}

int DefaultValence(const ElementRecord& record) { return TableValue(kDefaultValence, record.AtomicNumber, 0, 3); }
int MaximumValence(int z) { return TableValue(kMaximumValence, z, 0, 3); }
float Electronegativity(int z) { return TableValue(kElectronegativity, z, 0.0f, 1.3f); }
float AtomicVolume(int z) { return TableValue(kAtomicVolume, z, 0.0f, 70.0f); }

}  // namespace ket
