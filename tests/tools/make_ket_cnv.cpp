// Writes the operator catalogue Ket.cnv from the space-group data base Ket.spg: every symbol of
// the data base (in file order, each once) is set up by the program's own symbol parser, and its
// full operator list is written as sorted keys. R groups are written twice, on hexagonal and on
// rhombohedral axes, so that operator lists in either setting are named.
//
//   make_ket_cnv KET_SPG OUTPUT
#include <array>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/crystal/operator_list_names.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/crystal/site_symmetry_test_support.hpp"

namespace {

// Sets up symbol in the cell; false when the set-up refuses it.
bool SetUp(const std::string& symbol, const std::array<float, 6>& cell) {
  return ket::test::SetUpGroupInCell(symbol, cell, ket::SpgFilePath) == 0;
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
    const std::array<float, 6> cell = r_group ? std::array<float, 6>{10, 10, 30, 90, 90, 120}
                                              : std::array<float, 6>{10, 11, 12, 90, 90, 90};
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
