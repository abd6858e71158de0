#include "core/blocks/model_edits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/blocks/atomi.hpp"
#include "core/crystal/cell_metric.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/model_blocks.hpp"
#include "core/blocks/molcom.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

namespace {

// Bond counts that operation 100 stores.
constexpr int kMaxStoredBonds = 9998;

// A text cut to the width of its field.
std::string CutText(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

void EditAtom(StoredModel& m, int n, std::string_view label, int species, const std::array<float, 6>& values) {
  if (!IsBlank(label)) {
    m.AtomLabel(n) = CutText(label, kAtomLabelLength);
    m.ElementSerial(n) = n <= AtomSerial.size() ? AtomSerial(n) : 0;
  }
  for (int k = 1; k <= 3; ++k) m.AtomParameters(k, n, 1) = values[k - 1];
  if (values[3] > 0.0001f) m.AtomParameters(4, n, 1) = values[3];
  if (values[4] > 0.0001f) m.AtomParameters(5, n, 1) = values[4];
  if (values[5] > 0.01f) m.IsoB(n, 1) = values[5];
  // The sign of the code is a mark that the edit keeps.
  const int old = m.AtomCode(n, 1);
  const int code = species * 10000 + std::abs(old) % 10000;
  m.AtomCode(n, 1) = old < 0 ? -code : code;
}

void AppendAtom(int slot, int n, std::string_view label, int species, const std::array<float, 6>& values) {
  const int m_index = ModelAtomCount(slot) + 1;
  // A full slot grows by half (at least one atom) instead of being written past its end.
  const int extent = StoredModelAtomExtent(slot);
  if (m_index > extent) ResizeStoredModel(slot, std::max(m_index, extent + extent / 2 + 1));
  StoredModel& m = StoredModels(slot);
  ClearStoredAtom(m, StoredModelOrders(slot), m_index);
  ModelAtomCount(slot) = m_index;
  m.AtomStyle(m_index) = GuiControl.draw_style;
  m.AtomLabel(m_index) = CutText(label, kAtomLabelLength);
  m.ElementSerial(m_index) = n >= 1 && n <= AtomSerial.size() ? AtomSerial(n) : 0;
  for (int k = 1; k <= 5; ++k) m.AtomParameters(k, m_index, 1) = values[k - 1];
  m.IsoB(m_index, 1) = values[5];
  m.AtomCode(m_index, 1) = species * 10000;
  m.RecordKind(m_index, 1) = 0;
  const bool declared = species >= 1 && species <= SpeciesLimit - 1 && species <= kSpeciesTableSize;
  m.ElementSymbol(m_index, 1) = declared ? CutText(SpeciesSymbols(species), 4) : std::string(4, ' ');
}

void MakeIsotropic(StoredModel& m, int n, float value) {
  float b = 0.0f;
  if (std::trunc(value) != 0.0f) {
    b = value;
  } else if (m.AnisoB(1, n, 1) > 0.0f) {
    // Equivalent isotropic B from the b(ij) and the (4/3) G coefficients of the cell.
    for (int k = 1; k <= 6; ++k) b += m.AnisoB(k, n, 1) * CellMetric.FourThirdsMetric(k);
  }
  m.IsoB(n, 1) = b;
  m.DisplacementKind(n, 1) = 2;
  for (int k = 1; k <= 6; ++k) m.AnisoB(k, n, 1) = 0.0f;
}

}  // namespace

void EditModelAtom(int n, int operation, std::string_view label, int species, const std::array<float, 6>& values) {
  const int slot = CurrentModel;
  if (!StoredModelAllocated(slot)) return;
  StoredModel& m = StoredModels(slot);
  const int count = std::clamp(ModelAtomCount(slot), 0, StoredModelAtomExtent(slot));
  const bool atom_of_model = n >= 1 && n <= count;
  switch (operation) {
    case 0:
      if (atom_of_model) EditAtom(m, n, label, species, values);
      break;
    case 1:
      AppendAtom(slot, n, label, species, values);
      break;
    case 2:
      if (atom_of_model) {
        Array<int> mask(n);
        mask(n) = 1;
        RemoveStoredAtoms(slot, mask);
      }
      break;
    case 3:
      if (atom_of_model) MakeIsotropic(m, n, values[5]);
      break;
    case 6:
      if (atom_of_model) {
        for (int k = 1; k <= 3; ++k) m.AtomParameters(k, n, 1) = values[k - 1];
      }
      break;
    case 7:
      if (atom_of_model) {
        for (int k = 1; k <= 6; ++k) m.AnisoB(k, n, 1) = values[k - 1];
      }
      break;
    case 100:
      // Only a plain bond count is stored; a marker or a list too long keeps the stored bonds.
      if (AtomBondList.size() >= 1 && AtomBondList(1) >= 1 && AtomBondList(1) <= kMaxStoredBonds) {
        StoreModelBonds(AtomBondList);
      }
      break;
    case 200:
      for (int i = 1; i <= std::min<long>(count, PointStyle.size()); ++i) m.AtomStyle(i) = PointStyle(i);
      break;
    default:
      break;
  }
}

void CopyStoredModel(int p, int q) {
  if (!StoredModelAllocated(p) || !StoredModelAllocated(q) || p == q) return;
  StoredModels(q) = StoredModels(p);
  StoredModelOrders(q) = StoredModelOrders(p);
  ModelAtomCount(q) = ModelAtomCount(p);
  ModelScale(q) = ModelScale(p);
  ModelOverallB(q) = ModelOverallB(p);
  ModelExtinction(q) = ModelExtinction(p);
  ModelPolarity(q) = ModelPolarity(p);
  ModelTwinning(q) = ModelTwinning(p);
  for (int k = 1; k <= 5; ++k) ModelOverallEsd(k, q) = ModelOverallEsd(k, p);
}

void CopyStoredModelAtom(int p, int q, int c, int f, int h) {
  if (!StoredModelAllocated(p) || !StoredModelAllocated(q)) return;
  const StoredModel& from = StoredModels(p);
  StoredModel& to = StoredModels(q);
  const bool inside = c >= 1 && c <= from.AtomParameters.size(3) && c <= to.AtomParameters.size(3) && f >= 1 &&
                      f <= from.AtomParameters.size(2) && h >= 1 && h <= to.AtomParameters.size(2);
  if (inside) CopyStoredAtom(from, c, f, to, c, h);
}

void DeleteMarkedModelAtoms(int p, const Array<int>& mask) { RemoveStoredAtoms(p, mask); }

}  // namespace ket
