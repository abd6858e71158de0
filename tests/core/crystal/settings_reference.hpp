// The reference groups of the settings table, made by cctbx from the Hall symbols
// (tests/data/space_group_settings_groups.txt), and the operator code they are written in.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/crystal/space_group_record.hpp"
#include "core/crystal/symop_text.hpp"

namespace ket::test {

// Reference groups of the settings table (cctbx, from the Hall symbols): per (number, code) the
// sorted codes of every operator.
inline std::map<std::string, std::vector<std::string>> ReferenceGroups() {
  std::map<std::string, std::vector<std::string>> groups;
  std::ifstream in(KET_TEST_DATA "/space_group_settings_groups.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string number, code, op;
    words >> number >> code;
    auto& ops = groups[number + " " + (code == "-" ? "" : code)];
    while (words >> op) ops.push_back(op);
  }
  return groups;
}

// r = sum of (R(i,j)+1)*3^(3(i-1)+(j-1)), then the translation in twelfths as base-12 digits.
inline std::string OperatorCode(const SymOp& op) {
  long r = 0;
  long power = 1;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      r += (std::lround(op.R(i, j)) + 1) * power;
      power *= 3;
    }
  }
  std::string code = std::to_string(r) + ":";
  for (int k = 1; k <= 3; ++k) code += "0123456789ab"[std::lround(12.0f * op.t(k)) % 12];
  return code;
}

// The sorted operator codes of a group.
inline std::vector<std::string> OperatorCodes(const SPACEG_TYPE& g) {
  std::vector<std::string> codes;
  for (int k = 1; k <= g.numOperators; ++k) codes.push_back(OperatorCode(g.operators(k)));
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace ket::test
