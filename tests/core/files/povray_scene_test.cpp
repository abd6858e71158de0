#include "core/files/povray_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/text/text.hpp"
#include "core/files/xyz_files.hpp"
#include "tests/core/files/small_format_test_support.hpp"

namespace ket::test {
namespace {

class PovraySceneTest : public SmallFormatTest {
 protected:
  // A model from XYZ text in the cell, its species coded and one colour per species.
  void Model(const std::string& xyz, std::span<const float, 6> cell) {
    ERROR_TYPE error;
    ReadXYZFile(OpenText(xyz), cell, atoms_, error);
    ASSERT_FALSE(error.error) << error.message;
    species_ = CodeSpecies(atoms_, cell);
    colours_.allocate(3, AllocatedExtent(species_));
    for (int s = 1; s <= AllocatedExtent(species_); ++s) {
      for (int i = 1; i <= 3; ++i) colours_(i, s) = 0.25f * static_cast<float>(i + s - 1);
    }
  }
  AtomArray atoms_;
  BondList bonds_;
  ElementList species_;
  Array<float, 2> colours_;
  Matrix33 identity_ = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  std::array<float, 3> grey_ = {0.5f, 0.5f, 0.5f};
};

// A lone atom: the camera at the centre, the sphere at the origin, the default scale.
TEST_F(PovraySceneTest, SingleAtomWithoutCell) {
  Model("1\nx\nC 3 4 5\n", kTriclinicCell);
  ASSERT_FALSE(WritePOVRayScene(Path("c.pov"), 0, atoms_, bonds_, species_, colours_, grey_, false, identity_).error);
  const std::string text = FileText(Path("c.pov"));
  EXPECT_NE(text.find("#declare color_C = rgb < .25,.50,.75 >;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("         location < .00,.00,.00 >\n"), std::string::npos) << text;
  EXPECT_NE(text.find("// Atom C\nsphere{<.00000,.00000,.00000>,.380\n"), std::string::npos) << text;
  EXPECT_NE(text.find("         scale     < .50000,.50000,.50000 >\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("// Cell"), std::string::npos);
}

// The scene of a small molecule with its cell, turned by the viewer rotation, is the golden one:
// bonds as two half-cylinders meeting at the midpoint, each in its atom's colour, the twelve
// cell edges, the cell corners taking part in centre, camera distance and scale.
TEST_F(PovraySceneTest, SceneWithBondsCellAndRotationMatchesTheGoldenFile) {
  const std::array<float, 6> cell = {6.0f, 7.0f, 8.0f, 90.0f, 100.0f, 90.0f};
  Model("3\nx\nO 3 3 4\nH 3.96 3 4\nH 2.76 3.93 4\n", cell);
  ResizeBondArray(bonds_, 2);
  bonds_(1) = {1, 2, 0.96f, 0.03f, 1};
  bonds_(2) = {1, 3, 0.96f, 0.03f, 1};
  // A quarter turn about z: x goes to y.
  const Matrix33 quarter = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  ASSERT_FALSE(WritePOVRayScene(Path("water.pov"), 0, atoms_, bonds_, species_, colours_, grey_, true, quarter).error);
  EXPECT_EQ(FileText(Path("water.pov")), FileText(StructureFixture("water_scene.pov")));
}

// An atom without species is left out of the scene with its bonds.
TEST_F(PovraySceneTest, AtomWithoutSpeciesIsLeftOut) {
  Model("2\nx\nC 0 0 0\nC 1.5 0 0\n", kTriclinicCell);
  atoms_(2).spcode = 0;
  ResizeBondArray(bonds_, 1);
  bonds_(1) = {1, 2, 1.5f, 0.03f, 1};
  ASSERT_FALSE(WritePOVRayScene(Path("c.pov"), 0, atoms_, bonds_, species_, colours_, grey_, false, identity_).error);
  const std::string text = FileText(Path("c.pov"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '{') - std::count(text.begin(), text.end(), '}'), 0) << text;
  EXPECT_EQ(text.find("sphere"), text.rfind("sphere"));
  EXPECT_EQ(text.find("// Bond"), std::string::npos);
}

}  // namespace
}  // namespace ket::test
