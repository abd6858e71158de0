#include "core/files/cif_scanner.hpp"

#include <gtest/gtest.h>

#include "core/base/io/io_units.hpp"
#include "core/base/text/text.hpp"
#include "tests/core/files/cif_test_files.hpp"

namespace ket {
namespace {

// Scans every block of a CIF text; returns the table after each block, with the block names and
// the more-blocks flags.
struct ScanResult {
  std::vector<CIFItemTable> tables;
  std::vector<std::string> names;
  std::vector<int> more;
  std::vector<ERROR_TYPE> statuses;
};

ScanResult ScanText(const std::string& text) {
  ScanResult result;
  const int unit = UnitNewNumber();
  UnitOpenSpec how;
  how.status = "old";
  how.action = "read";
  const std::string path = test::WriteTemporaryFile("scan.cif", text);
  EXPECT_EQ(UnitOpen(unit, path, how), iostat::kOk);
  CIFItemTable table;
  BuildCIFItemTable(table);
  int lines = 0;
  for (int more = -1; more != 0 && result.tables.size() < 10;) {
    std::string name;
    ERROR_TYPE status;
    ScanCIFDataBlocks(table, unit, more, lines, &name, status);
    result.tables.push_back(table);
    result.names.push_back(name);
    result.more.push_back(more);
    result.statuses.push_back(status);
  }
  UnitClose(unit, true);
  return result;
}

std::vector<std::string> Texts(const CIF_ITEM_TYPE& item) {
  std::vector<std::string> out;
  if (!item.found) return out;
  if (item.count == 0) return {TrimmedText(item.texts(1))};
  for (int i = 1; i <= item.count; ++i) out.push_back(TrimmedText(item.texts(i)));
  return out;
}

std::vector<float> Numbers(const CIF_ITEM_TYPE& item) {
  std::vector<float> out;
  if (!item.found) return out;
  if (item.count == 0) return {item.numbers(1)};
  for (int i = 1; i <= item.count; ++i) out.push_back(item.numbers(i));
  return out;
}

TEST(CIFScanner, StandardTable) {
  CIFItemTable table;
  BuildCIFItemTable(table);
  ASSERT_EQ(table.size(), 51);
  EXPECT_EQ(FindCIFItem("_ATOM_SITE_LABEL", table), 17);
  EXPECT_EQ(FindCIFItem("_space_group_symop_operation_xyz", table), 35);
  EXPECT_EQ(FindCIFItem("_space_group_name_H-M_alt", table), 34);
  EXPECT_EQ(FindCIFItem("_atom_site_fract", table), 0);
  EXPECT_EQ(table(31).kind, kCIFItemNumeric);
  EXPECT_EQ(table(35).kind, kCIFItemText);
  const FixedArray<int, 7> u{36, 37, 38, 39, 40, 41, 48};
  const FixedArray<int, 7> b{42, 43, 44, 45, 46, 47, 48};
  EXPECT_EQ(AnisoItemPositions.u, u);
  EXPECT_EQ(AnisoItemPositions.b, b);
}

TEST(CIFScanner, SingleItems) {
  const ScanResult r = ScanText(
      "_cell_length_a 10.123(4)\n"
      "_cell_length_b ?\n"
      "_cell_length_c .\n"
      "_cell_length_c 99\n"
      "_cell_angle_alpha\n"
      "90.0\n"
      "_symmetry_space_group_name_H-M 'P 21/c'\n"
      "_space_group_name_Hall  -P 2ybc\n");
  ASSERT_EQ(r.tables.size(), 1u);
  const CIFItemTable& t = r.tables[0];
  EXPECT_EQ(Numbers(t(19)), std::vector<float>{10.123f});
  EXPECT_NEAR(t(19).sus(1), 0.004f, 1e-7f);
  EXPECT_FALSE(t(20).found);                          // "?" is no value
  EXPECT_EQ(Numbers(t(21)), std::vector<float>{0.0f});  // a lone "." reads 0; the first value counts
  EXPECT_FALSE(t(22).found);                          // the value on the next line is not the item's
  EXPECT_EQ(Texts(t(34)), std::vector<std::string>{"P 21/c"});
  EXPECT_EQ(Texts(t(33)), std::vector<std::string>{"-P 2ybc"});
  EXPECT_EQ(r.names[0], "");
}

// Rows run over lines and lines hold several rows; apostrophes group words, double quotes do
// not; a text field gives the words of its last line; "LOOP_" inside a loop is a value.
TEST(CIFScanner, LoopValues) {
  const ScanResult r = ScanText(
      "data_one\n"
      "loop_\n"
      "_atom_site_label\n"
      "_unknown_name\n"
      "_atom_site_fract_x\n"
      "C1 junk 0.1234(5)\n"
      "'x 1' skip ? # comment\n"
      "\"a b\" .\n"
      "q2 w .5 q3 w2\n"
      "LOOP_ 7\n"
      ";\n"
      "first line\n"
      "last 1 2\n"
      ";\n"
      "_symmetry_equiv_pos_as_xyz 'x,y,z'\n");
  const CIFItemTable& t = r.tables[0];
  EXPECT_EQ(Texts(t(17)), (std::vector<std::string>{"C1", "x 1", "\"a", "q2", "q3", "7", "2"}));
  EXPECT_EQ(Numbers(t(14)), (std::vector<float>{0.1234f, kCIFUnknownValue, kCIFUnknownValue, 0.5f, 0.0f, 1.0f}));
  EXPECT_NEAR(t(14).sus(1), 0.0005f, 1e-8f);
  EXPECT_EQ(Texts(t(35)), std::vector<std::string>{"x,y,z"});
  EXPECT_EQ(r.names[0], "data_one");
}

TEST(CIFScanner, BlocksAndLimits) {
  std::string text = "_cell_length_a 5\ndata_first\n_cell_length_b 6\ndata_second\n";
  // The line is read as its first 200 characters: the number is cut after "123".
  text += "_cell_length_c" + std::string(183, ' ') + "12345\n";
  text += "_symmetry_space_group_name_H-M " + std::string(150, 'P') + "\n";
  text += "data_third extra\nloop_\n";
  for (int k = 0; k < 200; ++k) text += "_col" + std::to_string(k) + "\n";
  text += "_atom_site_label\nv1 v2\nloop_\n_atom_site_fract_x\n0.1 0.2\n0.3";
  const ScanResult r = ScanText(text);
  ASSERT_EQ(r.tables.size(), 3u);
  EXPECT_EQ(r.names, (std::vector<std::string>{"data_first", "data_second", "data_third extra"}));
  EXPECT_EQ(r.more, (std::vector<int>{-1, -1, 0}));
  EXPECT_EQ(Numbers(r.tables[0](19)), std::vector<float>{5.0f});  // before the first data_ line
  EXPECT_EQ(Numbers(r.tables[0](20)), std::vector<float>{6.0f});
  EXPECT_FALSE(r.tables[1](20).found);  // every block starts empty
  EXPECT_EQ(Numbers(r.tables[1](21)), std::vector<float>{123.0f});
  EXPECT_EQ(TrimmedText(r.tables[1](34).texts(1)).size(), static_cast<std::size_t>(kCIFTextLength));
  // The 201st column is not stored, with a warning; the last loop runs to the end of the file.
  EXPECT_FALSE(r.tables[2](17).found);
  EXPECT_TRUE(r.statuses[2].warning);
  EXPECT_EQ(Numbers(r.tables[2](14)), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

}  // namespace
}  // namespace ket
