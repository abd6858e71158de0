// Records built from operator texts and capture of what a routine writes to a unit, for the
// tests of the space-group modules.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/crystal/symop_text.hpp"

namespace ket::testing_support {

// A record with the listed primitive operators, each copied for every further centring vector.
inline SPACEG_TYPE MakeGroup(int number, const char* hm, const char* hall, const char* letter, int centro,
                             const std::vector<std::string>& ops,
                             const std::vector<std::array<float, 3>>& centring = {{0, 0, 0}}) {
  SPACEG_TYPE g;
  InitSpaceGroup(g);
  g.number = number;
  g.hmSymbol = hm;
  g.hallSymbol = hall;
  g.latticeLetter = letter;
  g.centroCode = centro;
  g.crystalSystem = CrystalSystemFromNumber(number);
  g.numPrimitive = static_cast<int>(ops.size());
  g.numCentring = static_cast<int>(centring.size());
  int k = 0;
  for (int l = 1; l <= g.numCentring; ++l) {
    for (int i = 1; i <= 3; ++i) g.centringVectors(l, i) = centring[static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(i - 1)];
    for (const std::string& text : ops) {
      SymOp op;
      SymOpFromTextNoStatus(text, op);
      for (int i = 1; i <= 3; ++i) op.t(i) = std::fmod(op.t(i) + g.centringVectors(l, i) + 10.0f, 1.0f);
      ++k;
      g.operators(k) = op;
      symtr3(op, g.operatorTexts(k));
    }
  }
  g.numOperators = k;
  g.defined = true;
  return g;
}

// The lines that write() sends to a unit, read back from a temporary file.
inline std::vector<std::string> CapturedLines(const std::function<void(int)>& write) {
  const int unit = 71;
  const auto path = std::filesystem::temp_directory_path() / ("ket_sg_" + std::to_string(getpid()) + ".lis");
  UnitOpenSpec how;
  how.status = "replace";
  UnitOpen(unit, path.string(), how);
  write(unit);
  UnitClose(unit);
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(path);
  return lines;
}

}  // namespace ket::testing_support
