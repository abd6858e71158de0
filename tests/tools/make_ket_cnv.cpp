// Writes the operator catalogue Ket.cnv from the space-group data base Ket.spg: every symbol of
// the data base (in file order, each once) is set up by the program's own symbol parser, and its
// full operator list is written as sorted keys. R groups are written twice, on hexagonal and on
// rhombohedral axes, so that operator lists in either setting are named.
//
//   make_ket_cnv KET_SPG OUTPUT
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/base/cell_metric.hpp"
#include "core/base/operator_list_names.hpp"
#include "core/base/space_group_setup.hpp"
#include "core/run/run_globals.hpp"

namespace {

// Sets up symbol in the cell; false when the set-up refuses it.
bool SetUp(const std::string& symbol, const std::vector<float>& cell) {
  ket::CellRecord record;
  ket::FixedArray<float, 6> edges;
  for (int i = 1; i <= 6; ++i) record(i) = edges(i) = cell[static_cast<std::size_t>(i - 1)];
  ket::SetCellFromRecord(record);
  ket::CellMetric.MetricState = ket::kMetricStale;
  ket::SymmetryData = ket::SYMMETRY_DATA_TYPE();
  ket::SymmetryData.SpaceGroupSymbol = symbol;
  ket::SymmetryData.SpaceGroupSymbol.resize(ket::kSpaceGroupSymbolLength, ' ');
  ket::DetectRhombohedralAxes(ket::SymmetryData.SpaceGroupSymbol, edges, ket::SymmetryData.RhombohedralAxes);
  int status = 0;
  ket::SetupSpaceGroup(status);
  return status == 0;
}

bool WriteEntry(std::ofstream& out, const std::string& symbol) {
  std::vector<std::int64_t> keys;
  int bad = 0;
  if (!ket::SortedOperatorKeys(ket::SymmetryData, keys, bad)) {
    std::cerr << symbol << ": operator " << bad << " has a translation without a key code\n";
    return false;
  }
  for (const std::string& record : ket::OperatorCatalogueRecords(symbol, keys, ket::SymmetryData.SpaceGroupNumber,
                                                                  ket::SymmetryData.OperatorCount))
    out << record << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_ket_cnv KET_SPG OUTPUT\n";
    return 2;
  }
  ket::SpgFilePath = argv[1];
  std::ifstream spg(argv[1]);
  if (!spg) {
    std::cerr << "cannot read " << argv[1] << '\n';
    return 1;
  }
  std::ofstream out(argv[2]);
  if (!out) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 1;
  }
  std::set<std::string> done;
  int failures = 0;
  for (std::string line; std::getline(spg, line);) {
    if (line.rfind("$$$$", 0) == 0) break;
    std::string symbol = line.substr(0, 12);
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    if (symbol.empty() || !done.insert(symbol).second) continue;
    const bool r_group = symbol[0] == 'r';
    const std::vector<float> cell = r_group ? std::vector<float>{10, 10, 30, 90, 90, 120}
                                            : std::vector<float>{10, 11, 12, 90, 90, 90};
    if (!SetUp(symbol, cell) || !WriteEntry(out, symbol)) {
      std::cerr << symbol << ": not written\n";
      ++failures;
      continue;
    }
    if (r_group && !(SetUp(symbol, {10, 10, 10, 70, 70, 70}) && WriteEntry(out, symbol))) {
      std::cerr << symbol << ": not written on rhombohedral axes\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
