#include "core/model/geometry/molecule_numbers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/blocks/atomi.hpp"
#include "core/blocks/molcom.hpp"
#include "core/model/geometry/bonded_neighbours.hpp"

namespace ket {
namespace {

class MoleculeNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocAtomi(0);
    EnsureAtomCapacity(20);
  }

  // Atoms with the given species codes and the bonds (i, j, flag).
  static void SetModel(const std::vector<int>& species_codes, const std::vector<std::array<int, 3>>& bonds) {
    WorkingAtomCount = static_cast<int>(species_codes.size());
    for (int i = 1; i <= WorkingAtomCount; ++i) AtomSpeciesCode(i) = species_codes[static_cast<std::size_t>(i - 1)];
    WorkingBondList(1) = static_cast<int>(bonds.size());
    int k = 1;
    for (const auto& bond : bonds) {
      for (int v : bond) WorkingBondList(++k) = v;
    }
  }

  static std::vector<int> Codes() {
    std::vector<int> codes;
    for (int i = 1; i <= WorkingAtomCount; ++i) codes.push_back(MoleculeCodes(i));
    return codes;
  }
  static std::vector<int> Counts() {
    std::vector<int> counts;
    for (int m = 1; m <= MoleculeTotal; ++m) counts.push_back(MoleculeAtomCounts(m));
    return counts;
  }
};

TEST_F(MoleculeNumbers, ConnectedGroupsOfTheBondList) {
  struct Case {
    const char* what;
    std::vector<int> species;
    std::vector<std::array<int, 3>> bonds;
    std::vector<int> codes;
    std::vector<int> counts;
  };
  const std::vector<Case> cases = {
      {"bond 1-2 only", {10001, 10002, 20001}, {{1, 2, 0}}, {10001, 10001, 20002}, {2, 1}},
      {"no bonds: one molecule per atom, also without species",
       {10001, 0, 20001},
       {},
       {10001, 2, 20003},
       {1, 1, 1}},
      {"a chain listed backwards takes several passes",
       {10001, 10002, 10003, 10004},
       {{3, 4, 0}, {2, 3, 0}, {1, 2, 0}},
       {10001, 10001, 10001, 10001},
       {4}},
      {"an atom without species joins nothing; the next bonded atom starts molecule 1",
       {0, 10001, 10002, 10003},
       {{1, 2, 0}, {2, 3, 0}, {1, 4, 0}},
       {0, 10001, 10001, 10002},
       {2, 1}},
      {"an entry with a negative flag is no bond", {10001, 10002}, {{1, 2, -1}}, {10001, 10002}, {1, 1}},
      {"the sign of the species code stays; such atoms are not counted",
       {10001, -10002, 20001},
       {{1, 2, 0}, {2, 3, 0}},
       {10001, -10001, 20001},
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetModel(c.species, c.bonds);
    AssignMoleculeNumbers();
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Counts(), c.counts);
  }
}

TEST_F(MoleculeNumbers, ImagesTakeTheSpeciesOfTheirSource) {
  SetModel({10001, 20001, 0}, {{1, 3, 0}});
  SourceAtom(3) = -2;  // made from atom 2; the sign is a mark
  AssignMoleculeNumbers();
  EXPECT_EQ(Codes(), (std::vector<int>{10001, 20002, 20001}));
  EXPECT_EQ(Counts(), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace ket
