#include "core/model/atoms/atom_tables.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/listing_capture.hpp"
#include "tests/core/model/atoms/species_fixture.hpp"

namespace ket {
namespace {

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(KET_TEST_DATA) + "/atom_tables/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ATOM_TYPE Atom(const std::string& label, float x, float y, float z, float b, float occ, float sitefac, float zcode) {
  ATOM_TYPE a;
  a.label = label;
  if (a.label.size() < kAtomLabelLength) a.label.resize(kAtomLabelLength, ' ');
  a.xyz[0] = x;
  a.xyz[1] = y;
  a.xyz[2] = z;
  a.biso = b;
  a.occ = occ;
  a.sitefac = sitefac;
  a.zcode = zcode;
  return a;
}

// Peak heights across the general-notation ranges (exponent form below 0.0995 and from 99.5,
// fixed form with 2, 1 and no decimals between, zero as 0.0), a label cut to five characters,
// negative coordinates, a site factor apart from the occupancy, and a value too wide for its field.
AtomArray PeakModel() {
  const std::vector<ATOM_TYPE> list = {
      Atom("C12", 0.25f, 0.5f, 0.75f, 3.0f, 0.9f, 0.5f, 1523.4f),
      Atom("LONGLABEL_16CHAR", -0.1234f, 1.5f, -0.00004f, 12.345f, 1.0f, 1.0f, 0.5f),
      Atom("Q1", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.33333334f, 5.0f),
      Atom("Q2", 0.1f, 0.2f, 0.3f, 1.0f, 1.0f, 1.0f, 50.0f),
      Atom("Q3", 0.1f, 0.2f, 0.3f, 1.0f, 1.0f, 1.0f, 0.0f),
      Atom("Q4", 0.1f, 0.2f, 0.3f, 1.0f, 1.0f, 1.0f, 0.05f),
      Atom("Q5", 0.1f, 0.2f, 0.3f, 1.0f, 1.0f, 1.0f, 99.6f),
      Atom("Q6", 123456.0f, 0.2f, 0.3f, 1234567.0f, 1.0f, 1.0f, -3.2f),
  };
  AtomArray atoms;
  atoms.allocate(static_cast<long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) atoms(static_cast<int>(i) + 1) = list[i];
  return atoms;
}

TEST(PrintPeakTable, LayoutsMatchGoldenListings) {
  struct Case {
    const char* golden;
    std::optional<bool> height_mode;
    std::optional<bool> occ_mode;
  };
  // Heights take precedence over occupancies.
  for (const Case& c : std::vector<Case>{{"peak_table_plain.lis", std::nullopt, std::nullopt},
                                         {"peak_table_occupancies.lis", false, true},
                                         {"peak_table_heights.lis", true, true}}) {
    test::ListingCapture listing;
    PrintPeakTable(PeakModel(), c.height_mode, "Fourier peaks", c.occ_mode);
    EXPECT_EQ(listing.Text(), Golden(c.golden)) << c.golden;
  }
}

TEST(PrintPeakTable, EmptyModelAndLargeAtomNumbers) {
  {
    test::ListingCapture listing;
    PrintPeakTable(AtomArray());
    EXPECT_EQ(listing.Text(), "\n                     X           Y           Z           B       Site\n\n");
  }
  AtomArray atoms;
  atoms.allocate(1000);
  for (int i = 1; i <= 1000; ++i) atoms(i) = Atom("C1", 0.25f, 0.5f, 0.75f, 3.0f, 1.0f, 1.0f, 0.0f);
  test::ListingCapture listing;
  PrintPeakTable(atoms);
  const std::string text = listing.Text();
  EXPECT_NE(text.find("\n 999)  C1  "), std::string::npos);
  EXPECT_NE(text.find("\n ***)  C1  "), std::string::npos);
}

// Species C and O; C1, O1 and a peak.
AtomArray SummaryModel() {
  testing_species::SetSpecies({{"C", 6}, {"O", 8}});
  AtomArray atoms = PeakModel();
  ResizeAtomArray(atoms, 3);
  atoms(1).spcode = 10000;
  atoms(2).spcode = 20001;
  atoms(2).label = "O1";
  atoms(3).spcode = 0;
  return atoms;
}

TEST(PrintAtomTable, AllColumnsWithoutImages) {
  test::ListingCapture listing;
  PrintAtomTable(SummaryModel(), {}, "Model summary");
  EXPECT_EQ(listing.Text(), Golden("atom_table_all.lis"));
}

// Columns chosen, U in place of B (U = B / (8 pi^2)), and the operators that made the atoms.
TEST(PrintAtomTable, ChosenColumnsUAndOperators) {
  SPACEG_TYPE group;
  group.operatorTexts(1) = "x, y, z";
  group.operatorTexts(2) = "-x, y+1/2, -z";
  ImageList images(3);
  images(1).op = 1;
  images(2).op = 2;
  images(3).op = 2;
  const std::vector<int> columns = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
  test::ListingCapture listing;
  PrintAtomTable(SummaryModel(), columns, std::nullopt, 6, 2, &images, &group);
  EXPECT_EQ(listing.Text(), Golden("atom_table_chosen.lis"));
}

// An image entry that names no operator of the group, or an image list shorter than the model,
// prints the identity rather than reading past the tables.
TEST(PrintAtomTable, ImagesThatNameNoOperatorPrintTheIdentity) {
  SPACEG_TYPE group;
  group.operatorTexts(2) = "-x, -y, -z";
  ImageList images(2);
  images(1).op = 0;
  images(2).op = 2;
  const std::vector<int> columns = {0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  test::ListingCapture listing;
  PrintAtomTable(SummaryModel(), columns, std::nullopt, 6, 1, &images, &group);
  EXPECT_EQ(listing.Text(),
            "\n  Label    Symm.Op. \n"
            "   C12     x, y, z  \n"
            "    O1    -x, -y, -z\n"
            "    Q1     x, y, z  \n");
}

}  // namespace
}  // namespace ket
