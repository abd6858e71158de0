#include "core/blocks/model_edits.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/crystal/cell_metric.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/blocks/atom_model_fixture.hpp"

namespace ket {
namespace {

constexpr std::array<float, 6> kNoValues{};

// A current stored model of three atoms whose every per-atom field tells the atom apart.
class ModelEdits : public testing_support::AtomModelTest {
 protected:
  void SetUp() override {
    AtomModelTest::SetUp();
    ModelCapacity = 1;
    int mode = 0;
    AllocKanuModel(mode);
    ModelAtomCount(1) = 3;
    mode = 1;
    AllocKanuModel(mode);
    StoredModel& m = StoredModels(1);
    for (int i = 1; i <= 3; ++i) {
      const float f = static_cast<float>(i);
      m.AtomLabel(i) = "N" + std::to_string(i);
      m.ElementSerial(i) = i;
      m.AtomCode(i, 1) = 20000 + i;
      m.AtomParameters(1, i, 1) = 0.1f * f;
      m.AtomParameters(4, i, 1) = 70000.0f;
      m.AtomParameters(5, i, 1) = 1.0f;
      m.IsoB(i, 1) = 3.0f + f;
      m.AnisoB(6, i, 1) = 0.01f * f;
      m.OrthoCoordinates(2, i, 1) = 10.0f * f;
      m.AuxCoordinates(1, i, 1) = 20.0f * f;
      m.ResidueName(i, 1) = "R" + std::to_string(i);
      m.ResidueNumber(i, 1) = 100 + i;
      m.ChainId(i, 1) = static_cast<char>('A' + i);
      m.AtomName(i, 1) = "CA" + std::to_string(i);
      m.DisplacementKind(i, 1) = i % 2 + 1;
      m.HydrogenParent(i) = i;
      m.CoordinateEsd(3, i, 1) = 0.001f * f;
      m.ComponentShare(2, i) = f;
      m.RecordKind(i, 1) = i % 2;
      m.ElementSymbol(i, 1) = "E" + std::to_string(i);
    }
  }
  static void Edit(int n, int operation, std::string_view label = "", int species = 0,
                   const std::array<float, 6>& values = kNoValues) {
    EditModelAtom(n, operation, label, species, values);
  }
};

TEST_F(ModelEdits, DeleteMovesEveryFieldOfTheFollowingAtoms) {
  Edit(2, 2);
  const StoredModel& m = StoredModels(1);
  EXPECT_EQ(ModelAtomCount(1), 2);
  // Atom 3 is now atom 2 in every field: residue, chain, orthogonal and auxiliary coordinates too.
  EXPECT_EQ(m.AtomLabel(2), "N3");
  EXPECT_EQ(m.AtomCode(2, 1), 20003);
  EXPECT_EQ(m.IsoB(2, 1), 6.0f);
  EXPECT_EQ(m.ResidueName(2, 1), "R3");
  EXPECT_EQ(m.ResidueNumber(2, 1), 103);
  EXPECT_EQ(m.ChainId(2, 1), 'D');
  EXPECT_EQ(m.AtomName(2, 1), "CA3");
  EXPECT_EQ(m.OrthoCoordinates(2, 2, 1), 30.0f);
  EXPECT_EQ(m.AuxCoordinates(1, 2, 1), 60.0f);
  EXPECT_EQ(m.HydrogenParent(2), 3);
  EXPECT_EQ(m.DisplacementKind(2, 1), 2);
  EXPECT_EQ(m.ElementSymbol(2, 1), "E3");
  EXPECT_EQ(m.AtomLabel(1), "N1");
  EXPECT_EQ(m.ResidueName(1, 1), "R1");
}

TEST_F(ModelEdits, DeleteMarkedAtomsKeepsTheOthersInOrder) {
  Array<int> mask(3);
  mask(1) = 1;
  mask(3) = 1;
  DeleteMarkedModelAtoms(1, mask);
  EXPECT_EQ(ModelAtomCount(1), 1);
  EXPECT_EQ(StoredModels(1).AtomLabel(1), "N2");
  EXPECT_EQ(StoredModels(1).ChainId(1, 1), 'C');
}

TEST_F(ModelEdits, EditKeepsWhatIsNotGivenAndTheSignOfTheCode) {
  StoredModels(1).AtomCode(2, 1) = -20003;
  Edit(2, 0, "", 5, {0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 0.0f});
  const StoredModel& m = StoredModels(1);
  EXPECT_EQ(m.AtomCode(2, 1), -50003);
  EXPECT_EQ(m.AtomLabel(2), "N2");
  EXPECT_EQ(m.AtomParameters(3, 2, 1), 0.3f);
  EXPECT_EQ(m.AtomParameters(4, 2, 1), 70000.0f);
  EXPECT_EQ(m.IsoB(2, 1), 5.0f);
  Edit(1, 0, "O9", 5, {0.0f, 0.0f, 0.0f, 80000.0f, 0.5f, 2.5f});
  EXPECT_EQ(m.AtomCode(1, 1), 50001);
  EXPECT_EQ(m.AtomLabel(1), "O9");
  EXPECT_EQ(m.AtomParameters(5, 1, 1), 0.5f);
  EXPECT_EQ(m.IsoB(1, 1), 2.5f);
  // An atom beyond the model is left alone.
  Edit(4, 0, "X", 1);
  EXPECT_EQ(ModelAtomCount(1), 3);
}

TEST_F(ModelEdits, AppendGrowsAFullSlotAndWritesTheDeclaredSymbol) {
  SpeciesSymbols(3) = "cl";
  GuiControl.draw_style = 4;
  ASSERT_EQ(StoredModelAtomExtent(1), 3);
  Edit(0, 1, "CL1", 3, {0.5f, 0.5f, 0.5f, 170000.0f, 1.0f, 4.0f});
  const StoredModel& m = StoredModels(1);
  EXPECT_EQ(ModelAtomCount(1), 4);
  EXPECT_GE(StoredModelAtomExtent(1), 4);
  EXPECT_EQ(m.AtomLabel(3), "N3");  // the atoms already there are kept
  EXPECT_EQ(m.ResidueName(3, 1), "R3");
  EXPECT_EQ(m.AtomLabel(4), "CL1");
  EXPECT_EQ(m.AtomCode(4, 1), 30000);
  EXPECT_EQ(m.ElementSymbol(4, 1), "cl");
  EXPECT_EQ(m.RecordKind(4, 1), 0);
  EXPECT_EQ(m.AtomStyle(4), 4);
  EXPECT_EQ(m.IsoB(4, 1), 4.0f);
  EXPECT_EQ(m.ResidueName(4, 1), "    ");
  for (int species : {0, SpeciesLimit}) {
    Edit(0, 1, "Q", species, kNoValues);
    EXPECT_EQ(m.ElementSymbol(ModelAtomCount(1), 1), "    ");
  }
  // After a deletion the appended atom does not inherit the old values of its position.
  Edit(1, 2);
  Edit(0, 1, "H1", 1, kNoValues);
  EXPECT_EQ(m.HydrogenParent(ModelAtomCount(1)), 0);
  EXPECT_EQ(m.AnisoB(6, ModelAtomCount(1), 1), 0.0f);
}

TEST_F(ModelEdits, IsotropicFromTheValueOrFromTheAnisotropicParameters) {
  CellMetric.FourThirdsMetric = {10.0f, 0.0f, 0.0f, 20.0f, 0.0f, 30.0f};
  StoredModel& m = StoredModels(1);
  for (int k = 1; k <= 6; ++k) m.AnisoB(k, 1, 1) = 0.01f * k;
  Edit(1, 3, "", 0, {0, 0, 0, 0, 0, 4.5f});
  EXPECT_EQ(m.IsoB(1, 1), 4.5f);
  EXPECT_EQ(m.DisplacementKind(1, 1), 2);
  EXPECT_EQ(m.AnisoB(4, 1, 1), 0.0f);

  for (int k = 1; k <= 6; ++k) m.AnisoB(k, 2, 1) = 0.01f * k;
  Edit(2, 3, "", 0, {0, 0, 0, 0, 0, 0.7f});
  EXPECT_FLOAT_EQ(m.IsoB(2, 1), 0.01f * 10.0f + 0.04f * 20.0f + 0.06f * 30.0f);

  m.AnisoB(1, 3, 1) = 0.0f;
  Edit(3, 3, "", 0, {0, 0, 0, 0, 0, 0.7f});
  EXPECT_EQ(m.IsoB(3, 1), 0.0f);
}

TEST_F(ModelEdits, PositionAnisotropicValuesBondsAndStyles) {
  Edit(2, 6, "", 0, {0.7f, 0.8f, 0.9f, 5.0f, 5.0f, 5.0f});
  EXPECT_EQ(StoredModels(1).AtomParameters(3, 2, 1), 0.9f);
  EXPECT_EQ(StoredModels(1).AtomParameters(4, 2, 1), 70000.0f);
  Edit(3, 7, "", 0, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(StoredModels(1).AnisoB(6, 3, 1), 6.0f);
  EXPECT_EQ(StoredModels(1).DisplacementKind(3, 1), 2);

  AllocateForAtoms(3);
  CurrentModel = 1;
  AtomBondList(1) = 1;
  AtomBondList(2) = 1;
  AtomBondList(3) = 3;
  AtomBondList(4) = 5;
  Edit(0, 100);
  EXPECT_EQ(ModelBondCount(1), 1);
  EXPECT_EQ(ModelBondLists(1).ModelBonds(3, 1), 5.0f);
  AtomBondList(1) = 9999;  // beyond what is stored: the stored bonds stay
  Edit(0, 100);
  EXPECT_EQ(ModelBondCount(1), 1);

  PointStyle(2) = 7;
  Edit(0, 200);
  EXPECT_EQ(StoredModels(1).AtomStyle(2), 7);
}

}  // namespace
}  // namespace ket
