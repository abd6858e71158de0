// Published models taken through the whole import order: what each step leaves must agree with
// the file (cell, group, labels, positions, bonds) and with the CIF's own site-symmetry orders, and
// the working model must give back the records it was loaded from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/base/text/text.hpp"
#include "core/blocks/atomi.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "tests/core/model/published_model_import.hpp"

namespace ket {
namespace {

constexpr const char* kModels[] = {"sucrose_p21", "phos_p31c", "cssncl3_pm3m"};

class PublishedModelImport : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareImport(); }
  void TearDown() override { ReleaseElementTable(); }
};

TEST_F(PublishedModelImport, FileCellAndGroupBecomeCurrent) {
  struct Case {
    const char* name;
    int centring, centric, lattice;
  };
  for (const Case& c : {Case{"sucrose_p21", 1, 0, 1}, Case{"phos_p31c", 1, 0, 1}, Case{"cssncl3_pm3m", 1, 1, 1}}) {
    SCOPED_TRACE(c.name);
    const test::PublishedModel model = test::ReadPublishedModel(c.name);
    test::ImportPublishedModel(model);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(CurrentCell(i), model.cell[static_cast<std::size_t>(i - 1)]);
    const SYMMETRY_DATA_TYPE& s = SymmetryData;
    EXPECT_EQ(s.SpaceGroupNumber, model.space_group_number);
    EXPECT_EQ(s.FullOperatorCount, static_cast<int>(model.operators.size()));
    EXPECT_EQ(s.LatticePointCount, c.centring);
    EXPECT_EQ(s.Centrosymmetric, c.centric);
    EXPECT_EQ(s.LatticeType, c.lattice);
    EXPECT_TRUE(EqualNoCaseNoBlanks(SpaceGroupSymbol, model.symbol)) << SpaceGroupSymbol;
  }
}

// Every atom keeps its name and place, names its element through its species code and carries
// 1 / the order of its site-symmetry group as the CIF gives it: 1/3 on phos's threefold axes,
// 1/48 and 1/16 in the perovskite.
TEST_F(PublishedModelImport, AtomsGainSpeciesCodesAndSiteFactors) {
  for (const char* name : kModels) {
    SCOPED_TRACE(name);
    const test::PublishedModel model = test::ReadPublishedModel(name);
    const test::ImportedModel imported = test::ImportPublishedModel(model);
    ASSERT_EQ(imported.atoms.size(), model.atoms.size());
    EXPECT_EQ(SpeciesCount, static_cast<int>(std::set<std::string>(model.elements.begin(), model.elements.end()).size()));
    for (long i = 1; i <= model.atoms.size(); ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      const ATOM_TYPE& atom = imported.atoms(i);
      SCOPED_TRACE(model.atoms(i).label);
      EXPECT_EQ(atom.label, model.atoms(i).label);
      EXPECT_TRUE(AtomSymbolIs(atom, model.elements[k])) << AtomElementSymbol(atom);
      EXPECT_EQ(AtomicNumberOfAtom(atom), ElementTable(atom.elem).AtomicNumber);
      EXPECT_EQ(atom.zcode, 10000.0f * static_cast<float>(AtomicNumberOfAtom(atom)));
      EXPECT_FLOAT_EQ(atom.sitefac, 1.0f / static_cast<float>(model.site_orders[k]));
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(atom.xyz[j], model.atoms(i).xyz[j], 1e-4f);
      EXPECT_FLOAT_EQ(atom.biso, UtoB(model.uiso[k]));
    }
  }
}

// The search over all atoms (disorder components side by side) finds every bond the authors list
// at identity symmetry. The perovskite is left out: its metal-halide contacts are ionic, and the
// bond-length table gives them no window.
TEST_F(PublishedModelImport, BondsTheAuthorsListAreFound) {
  for (const char* name : {"sucrose_p21", "phos_p31c"}) {
    SCOPED_TRACE(name);
    const test::PublishedModel model = test::ReadPublishedModel(name);
    const test::ImportedModel imported = test::ImportPublishedModel(model);
    std::set<std::pair<std::string, std::string>> found;
    for (long b = 1; b <= imported.bonds.size(); ++b) {
      found.insert(std::minmax(TrimmedText(imported.atoms(imported.bonds(b).atom1).label),
                               TrimmedText(imported.atoms(imported.bonds(b).atom2).label)));
    }
    for (const auto& [a, b] : model.bonds) EXPECT_TRUE(found.count(std::minmax(a, b))) << a << " - " << b;
  }
}

// The working model holds the records in working order (off-diagonal beta doubled) and gives back
// every field it carries, the anisotropic order included.
TEST_F(PublishedModelImport, WorkingModelGivesBackTheRecords) {
  for (const char* name : kModels) {
    SCOPED_TRACE(name);
    const test::ImportedModel imported = test::ImportPublishedModel(test::ReadPublishedModel(name));
    const int n = static_cast<int>(imported.atoms.size());
    ASSERT_EQ(WorkingAtomCount, n);
    AtomArray back;
    StoreAtomsInModel(back);
    ASSERT_EQ(back.size(), n);
    for (int i = 1; i <= n; ++i) {
      const ATOM_TYPE& in = imported.atoms(i);
      SCOPED_TRACE(in.label);
      const AnisoGroup working = AnisoToWorkingOrder(in.aniso);
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(AtomAniso(k, i), working[static_cast<std::size_t>(k - 1)]);
      ATOM_TYPE expected = in;
      expected.elem = 0;  // the working list does not carry the element row
      EXPECT_EQ(back(i), expected);
    }
  }
}

// Atoms a file leaves unnamed are labelled after the highest number of their element; a repeated
// name becomes unique.
TEST_F(PublishedModelImport, UnnamedAndRepeatedLabelsAreCompleted) {
  test::PublishedModel model = test::ReadPublishedModel("sucrose_p21");
  auto label_of = [&](long i) -> std::string& { return model.atoms(i).label; };
  std::string blank(kAtomLabelLength, ' ');
  const long c1 = 2, o1 = 1, h1 = 3, o2 = 4;
  ASSERT_EQ(TrimmedText(label_of(c1)), "C1");
  ASSERT_EQ(TrimmedText(label_of(o2)), "O2");
  label_of(c1) = blank;
  label_of(o1) = blank;
  label_of(h1) = label_of(o2);  // a hydrogen named O2 after the oxygen O2
  const test::ImportedModel imported = test::ImportPublishedModel(model);
  EXPECT_EQ(TrimmedText(imported.atoms(c1).label), "C13");
  EXPECT_EQ(TrimmedText(imported.atoms(o1).label), "O12");
  EXPECT_EQ(TrimmedText(imported.atoms(o2).label), "O13");
  EXPECT_EQ(TrimmedText(imported.atoms(h1).label), "O2");
}

// An atom the file gives no displacement for gets the default B of its element.
TEST_F(PublishedModelImport, AtomsWithoutBGetTheDefaultOfTheirElement) {
  test::PublishedModel model = test::ReadPublishedModel("phos_p31c");
  const long cl1 = 1, c23 = 4, h23a = 5;
  ASSERT_EQ(TrimmedText(model.atoms(h23a).label), "H23A");
  for (long i : {cl1, c23, h23a}) model.uiso[static_cast<std::size_t>(i - 1)] = 0.0f;
  const test::ImportedModel imported = test::ImportPublishedModel(model);
  EXPECT_EQ(imported.atoms(cl1).biso, 3.0f);
  EXPECT_EQ(imported.atoms(c23).biso, 3.0f);
  EXPECT_EQ(imported.atoms(h23a).biso, 6.0f);
  EXPECT_EQ(imported.atoms(2).biso, UtoB(model.uiso[1]));
}

}  // namespace
}  // namespace ket
