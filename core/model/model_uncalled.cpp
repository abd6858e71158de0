#include "core/model/model_uncalled.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/model/annealing_model.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/bond_records.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"
#include "core/model/working_atoms.hpp"

namespace ket {

void BondsAtTargetDistance(const AtomArray& atoms, float target, BondList& bonds, std::optional<float> tolerance,
                           std::optional<int> first_element, std::optional<int> second_element) {
  const int n = static_cast<int>(atoms.size());
  const float e = tolerance.value_or(0.3f);
  auto qualifies = [&](int zi, int zj) {
    if (first_element && second_element) {
      return (zi == *first_element && zj == *second_element) || (zi == *second_element && zj == *first_element);
    }
    if (first_element || second_element) {
      const int z = first_element ? *first_element : *second_element;
      return zi == z && zj == z;
    }
    return true;
  };
  // The marked pairs are kept as a list in row order rather than an n x n table: large models
  // would need hundreds of megabytes for a table that is almost all zero.
  struct Pair {
    int i;
    int j;
    float d;
  };
  std::vector<Pair> pairs;
  for (int i = 1; i <= n - 1; ++i) {
    const int zi = AtomicNumberOfAtom(atoms(i));
    for (int j = i + 1; j <= n; ++j) {
      if (!qualifies(zi, AtomicNumberOfAtom(atoms(j)))) continue;
      const float d = FracDistance(atoms(i).xyz, atoms(j).xyz, CurrentMetricTensor);
      if (std::fabs(d - target) <= e) pairs.push_back({i, j, d});
    }
  }
  ResizeBondArray(bonds, static_cast<int>(pairs.size()), false);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    bonds(static_cast<int>(k) + 1) = BOND_TYPE{pairs[k].i, pairs[k].j, pairs[k].d, 0.03f, 0};
  }
}

namespace {

// Every component of the record in declaration order; visit takes int, float, bool and text.
template <class Group, class Visit>
void ForEachComponent(Group& g, Visit&& visit) {
  visit(g.number);
  for (auto* text : {&g.hallSymbol, &g.hmSymbol, &g.altSymbol1, &g.altSymbol2, &g.schoenflies, &g.pattersonSymbol,
                     &g.settingCode})
    visit(*text);
  visit(g.numOperators);
  visit(g.numPrimitive);
  for (auto& op : g.operators) {
    for (auto& r : op.R) visit(r);
    for (auto& t : op.t) visit(t);
  }
  for (auto& text : g.operatorTexts) visit(text);
  visit(g.numCentring);
  for (auto& v : g.centringVectors) visit(v);
  visit(g.latticeLetter);
  for (auto* n : {&g.laueIndex, &g.pointGroupIndex, &g.centroCode, &g.crystalSystem, &g.numOriginCandidates}) visit(*n);
  for (auto& v : g.originCandidates) visit(v);
  visit(g.numOrigins);
  for (auto& v : g.origins) visit(v);
  for (auto* flag : {&g.polarX, &g.polarY, &g.polarZ}) visit(*flag);
  for (auto& v : g.asuUpper) visit(v);
  for (auto& v : g.asuUpperInclusive) visit(v);
  visit(g.asuText);
  for (auto& v : g.cheshireUpper) visit(v);
  visit(g.cheshireText);
  visit(g.defined);
}

// The values of a free-format input, one at a time, reading further records as needed.
class FreeFormatValues {
 public:
  explicit FreeFormatValues(int unit) : unit_(unit) {}
  // The next value as written (a text without its apostrophes); false at a read error or the end.
  bool Next(std::string& value) {
    while (true) {
      while (at_ < record_.size() && (record_[at_] == ' ' || record_[at_] == ',')) ++at_;
      if (at_ < record_.size()) break;
      if (UnitReadLine(unit_, record_) != iostat::kOk) return false;
      at_ = 0;
    }
    value.clear();
    if (record_[at_] != '\'') {
      const std::size_t end = record_.find_first_of(" ,", at_);
      value = record_.substr(at_, end - at_);
      at_ = end == std::string::npos ? record_.size() : end;
      return true;
    }
    for (++at_; at_ < record_.size(); ++at_) {
      if (record_[at_] != '\'') {
        value += record_[at_];
      } else if (at_ + 1 < record_.size() && record_[at_ + 1] == '\'') {
        value += '\'';
        ++at_;
      } else {
        ++at_;
        return true;
      }
    }
    return false;
  }

 private:
  int unit_;
  std::string record_;
  std::size_t at_ = 0;
};

std::string QuotedText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool MarkCellGiven() {
  if (HasValidCell()) LoadedDataStatus(data_flag::kCell) = 1;
  return true;
}

void MarkSpaceGroupGiven() {
  if (TextLengthTrimmed(CurrentSpaceGroupText()) > 0) LoadedDataStatus(data_flag::kSpaceGroup) = 1;
}

void ReadCellValues(int unit, FixedArray<float, 6>& cell, ERROR_TYPE& err) {
  ClearErrorStatus(err);
  FixedArray<float, 6> values;
  int count = 0;
  std::string record;
  while (count < 6) {
    if (UnitReadLine(unit, record) != iostat::kOk) {
      SetErrorStatus(err, "Error on reading cell parameters");
      return;
    }
    ReplaceCharacter(record, ',', ' ');
    std::size_t at = 0;
    while (count < 6) {
      const std::size_t begin = record.find_first_not_of(' ', at);
      if (begin == std::string::npos) break;
      const std::size_t end = record.find(' ', begin);
      bool ok = false;
      ParseRealNumber(record.substr(begin, end - begin), values(count + 1), ok);
      if (!ok) {
        SetErrorStatus(err, "Error on reading cell parameters");
        return;
      }
      ++count;
      if (end == std::string::npos) break;
      at = end;
    }
  }
  cell = values;
  SetCurrentCell(std::span<const float, 6>(cell.data(), 6));
}

void ReadSpaceGroupRecord(int unit, ERROR_TYPE& err) {
  ClearErrorStatus(err);
  SPACEG_TYPE record;
  FreeFormatValues input(unit);
  bool ok = true;
  std::string value;
  ForEachComponent(record, [&](auto& component) {
    using T = std::remove_reference_t<decltype(component)>;
    if (!ok || !input.Next(value)) {
      ok = false;
      return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      component = value;
    } else if constexpr (std::is_same_v<T, bool>) {
      const std::string v = UpperCaseCopy(value);
      ok = v.starts_with("T") || v.starts_with(".T") || v.starts_with("F") || v.starts_with(".F");
      component = v.starts_with("T") || v.starts_with(".T");
    } else if constexpr (std::is_same_v<T, float>) {
      ParseRealNumber(value, component, ok);
    } else {
      int status = 0;
      int last = 0;
      ParseSignedInteger(value, component, status, last);
      ok = status == 0 && last == static_cast<int>(value.size());
    }
  });
  if (!ok) {
    SetErrorStatus(err, "Error on reading space group");
    return;
  }
  SetModelSpaceGroup(record);
}

void WriteSpaceGroupRecord(int unit, const SPACEG_TYPE& record) {
  std::string line;
  ForEachComponent(record, [&line](const auto& component) {
    using T = std::remove_cvref_t<decltype(component)>;
    if constexpr (std::is_same_v<T, std::string>) {
      line += " " + QuotedText(component);
    } else {
      line += ListDirectedText({component});
    }
  });
  UnitWriteLine(unit, line);
}

void WriteCellValues(int unit, std::span<const float, 6> cell) {
  WriteListDirected(unit, {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]});
}

Array<float, 2> AnisoArrayToWorkingOrder(const Array<float, 2>& a) { return ConvertAnisoColumns(a, AnisoToWorkingOrder); }

void StoreAtomsInDirectSpaceModel() {
  if (WorkingAtomCount < 1) return;
  StoreAtomsInModel(AnnealingModel);
  BondDistanceList(AtomBondList, AnnealingBonds, AnnealingModel);
}

}  // namespace ket
