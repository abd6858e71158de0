#include "core/crystal/element_list.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/io/io_units.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Symbols(const ElementList& list) {
  std::vector<std::string> s;
  for (int i = 1; i <= AllocatedExtent(list); ++i) s.push_back(list(i).Symbol);
  return s;
}

std::vector<float> Counts(const ElementList& list) {
  std::vector<float> c;
  for (int i = 1; i <= AllocatedExtent(list); ++i) c.push_back(list(i).CellCount);
  return c;
}

// Lists built from the installed element table (record Z is element Z).
class ElementListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
    ASSERT_GE(ElementCount, 98);
    dir_ = fs::temp_directory_path() / ("ket_element_list_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    CloseAllUnits();
    fs::remove_all(dir_);
  }
  ElementList Make(std::vector<std::pair<int, int>> elements) {
    ElementList list;
    for (auto [z, count] : elements) AddElementToList(list, z, count);
    return list;
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ElementListTest, AddFindCopyAppend) {
  ElementList list;
  bool added = false;
  AddElementToList(list, 6, 4, 2, &added);
  EXPECT_TRUE(added);
  ASSERT_EQ(AllocatedExtent(list), 1);
  EXPECT_EQ(list(1).Symbol, "C");
  EXPECT_FLOAT_EQ(list(1).CellCount, 8.0f);
  EXPECT_EQ(list(1).TableIndex, 6);
  AddElementToList(list, 6, 1, std::nullopt, &added);
  EXPECT_FALSE(added);
  EXPECT_FLOAT_EQ(list(1).CellCount, 8.0f);

  for (int z : {0, 112}) {
    ElementList odd;
    AddElementToList(odd, z, 3, std::nullopt, &added);
    EXPECT_TRUE(added);
    EXPECT_EQ(odd(1).AtomicNumber, 0);
    EXPECT_FLOAT_EQ(odd(1).CellCount, 3.0f);
  }

  ElementList ch = Make({{6, 1}, {1, 1}});
  EXPECT_EQ(FindElementInList(ch, 1), 2);
  EXPECT_EQ(FindElementInList(ch, 8), 0);
  EXPECT_EQ(FindElementInList(ElementList{}, 8), 0);
  AppendElementList(ch, Make({{6, 1}, {8, 1}}));
  EXPECT_EQ(Symbols(ch), (std::vector<std::string>{"C", "H", "O"}));
  AppendElementList(ch, ElementList{});
  EXPECT_EQ(AllocatedExtent(ch), 3);

  ElementList copy = Make({{26, 1}});
  CopyElementList(copy, ch);
  EXPECT_EQ(Symbols(copy), Symbols(ch));
  CopyElementList(copy, ElementList{});
  EXPECT_FALSE(copy.allocated());
}

TEST_F(ElementListTest, ListFromIndicesHistogramAndSort) {
  const std::vector<int> indices = {6, 1, 6, 0, 8};
  ElementList list;
  ElementListFromIndices(list, indices);
  EXPECT_EQ(Symbols(list), (std::vector<std::string>{"H", "C", "O"}));
  EXPECT_EQ(Counts(list), (std::vector<float>{1, 2, 1}));
  int found = 0;
  std::vector<int> counts(3), which(3);
  ElementIndexHistogram(indices, found, counts, which);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(which, (std::vector<int>{1, 6, 8}));
  ElementListFromIndices(list, std::vector<int>{0, 0});
  EXPECT_FALSE(list.allocated());

  ElementList ohc = Make({{8, 1}, {1, 1}, {6, 1}});
  Array<int> permutation;
  SortElementList(ohc, 0, std::nullopt, &permutation);
  EXPECT_EQ(Symbols(ohc), (std::vector<std::string>{"H", "C", "O"}));
  EXPECT_EQ((std::vector<int>(permutation.begin(), permutation.end())), (std::vector<int>{2, 3, 1}));
  SortElementList(ohc, 0, -1);
  EXPECT_EQ(Symbols(ohc), (std::vector<std::string>{"O", "C", "H"}));
  SortElementList(ohc, 1);  // |b|: H 0.374, O 0.58, C 0.665
  EXPECT_EQ(Symbols(ohc), (std::vector<std::string>{"H", "O", "C"}));
}

TEST_F(ElementListTest, EqualityAndContentSums) {
  EXPECT_FALSE(ElementListsEqual(ElementList{}, ElementList{}));
  ElementList a = Make({{6, 6}});
  ElementList b = Make({{6, 6}});
  b(1).Symbol = "c";
  EXPECT_TRUE(ElementListsEqual(a, b));
  b(1).CellCount = 6.5f;
  EXPECT_FALSE(ElementListsEqual(a, b));

  EXPECT_FLOAT_EQ(Sigma3OverSigma2(Make({{6, 4}}), 0), 0.5f);
  EXPECT_FLOAT_EQ(Sigma3OverSigma2(ElementList{}, 0), 0.0f);
  EXPECT_NEAR(FormulaWeight(std::vector<int>{1, 8, 0, -2}, std::vector<float>{2, 1, 5, 5}), 18.015f, 2e-3f);
  EXPECT_FLOAT_EQ(ContentVolume(Make({{6, 1}, {1, 1}}), std::vector<float>{2, 1}), 2 * 13.87f + 5.08f);
  EXPECT_EQ(CountIntValue(3, std::vector<int>{3, 1, 3, 3}), 3);
}

TEST_F(ElementListTest, PerElementTablesAndTheirLimits) {
  ElementRecord r;
  for (auto [z, valence] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {7, -3}, {104, 4}, {105, 3}}) {
    r.AtomicNumber = z;
    EXPECT_EQ(DefaultValence(r), valence) << z;
  }
  EXPECT_EQ(MaximumValence(0), 0);
  EXPECT_EQ(MaximumValence(76), 8);
  EXPECT_EQ(MaximumValence(108), 8);
  EXPECT_EQ(MaximumValence(109), 3);
  EXPECT_FLOAT_EQ(Electronegativity(2), 0.0f);
  EXPECT_FLOAT_EQ(Electronegativity(9), 3.98f);
  EXPECT_FLOAT_EQ(Electronegativity(103), 1.3f);
  EXPECT_FLOAT_EQ(Electronegativity(110), 1.3f);
  EXPECT_FLOAT_EQ(AtomicVolume(1), 5.08f);
  EXPECT_FLOAT_EQ(AtomicVolume(95), 17.0f);
  EXPECT_FLOAT_EQ(AtomicVolume(101), 70.0f);
  EXPECT_FLOAT_EQ(AtomicVolume(-1), 0.0f);
}

TEST_F(ElementListTest, ResizeKeepsLeadingRecords) {
  ElementList list = Make({{1, 1}, {6, 2}, {8, 3}});
  const ElementRecord* before = &list(1);
  SetElementArraySize(list, 3);
  EXPECT_EQ(&list(1), before);
  SetElementArraySize(list, 5);
  EXPECT_EQ(list.ubound(), 5);
  EXPECT_EQ(Symbols(list).at(2), "O");
  SetElementArraySize(list, 2);
  EXPECT_EQ(Symbols(list), (std::vector<std::string>{"H", "C"}));
  GrowElementList(list, 4, false);
  EXPECT_EQ(list.ubound(), 4);
  SetElementArraySize(list, 0);
  EXPECT_FALSE(list.allocated());
  SetElementArraySize(list, 3, 0);
  EXPECT_EQ(list.lbound(), 0);
  EXPECT_EQ(list.ubound(), 3);
}

// The binary form: a record with the count, a record of 168-byte records, each framed by 4-byte
// little-endian length markers; fields at fixed offsets.
TEST_F(ElementListTest, BinaryFormIsByteExactAndReadsBack) {
  ElementList list = Make({{26, 2}, {8, 3}});
  list(1).RadiationType = 1;
  list(1).ElectronPower = 25.5f;
  list(1).Spare = -7;
  UnitOpenSpec how;
  how.form = "unformatted";
  how.status = "replace";
  ASSERT_EQ(UnitOpen(40, Path("list.bin"), how), iostat::kOk);
  WriteElementList(40, list);
  WriteElementList(40, ElementList{});
  UnitClose(40);

  std::ifstream in(Path("list.bin"), std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto i32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  };
  auto f32 = [&](std::size_t at) { return std::bit_cast<float>(i32(at)); };
  auto text = [&](std::size_t at, std::size_t n) { return std::string(bytes.begin() + at, bytes.begin() + at + n); };
  ASSERT_EQ(bytes.size(), 12u + (8u + 2 * 168u) + 12u);
  EXPECT_EQ(i32(0), 4);
  EXPECT_EQ(i32(4), 2);
  EXPECT_EQ(i32(8), 4);
  EXPECT_EQ(i32(12), 2 * 168);
  const std::size_t r = 16;  // first record
  EXPECT_EQ(i32(r + 0), 26);
  EXPECT_EQ(text(r + 4, 20), "Iron                ");
  EXPECT_EQ(text(r + 24, 8), "Fe      ");
  EXPECT_FLOAT_EQ(f32(r + 32), list(1).AtomicWeight);
  EXPECT_FLOAT_EQ(f32(r + 44), list(1).XrayA(1));
  EXPECT_FLOAT_EQ(f32(r + 60), list(1).XrayB(1));
  EXPECT_FLOAT_EQ(f32(r + 76), list(1).XrayC);
  EXPECT_FLOAT_EQ(f32(r + 92), list(1).AnomalousCu(1));
  EXPECT_FLOAT_EQ(f32(r + 140), list(1).NeutronLength);
  EXPECT_FLOAT_EQ(f32(r + 144), 2.0f);
  EXPECT_EQ(i32(r + 148), 1);
  EXPECT_EQ(i32(r + 156), 26);
  EXPECT_FLOAT_EQ(f32(r + 160), 25.5f);
  EXPECT_EQ(i32(r + 164), -7);
  EXPECT_EQ(text(r + 168 + 24, 8), "O       ");
  EXPECT_EQ(i32(r + 2 * 168), 2 * 168);
  EXPECT_EQ(i32(r + 2 * 168 + 8), 0);  // the empty list: n = 0 and no second record

  how.status = "old";
  ASSERT_EQ(UnitOpen(40, Path("list.bin"), how), iostat::kOk);
  ElementList back;
  ERROR_TYPE error;
  ReadElementList(40, back, error);
  EXPECT_FALSE(error.error);
  ASSERT_EQ(AllocatedExtent(back), 2);
  for (int i = 1; i <= 2; ++i) {
    std::vector<unsigned char> a(kElementRecordBytes), b(kElementRecordBytes);
    PackElementRecord(list(i), a.data());
    PackElementRecord(back(i), b.data());
    EXPECT_EQ(a, b) << i;
  }
  EXPECT_EQ(back(1).Symbol, "Fe");
  ReadElementList(40, back, error);
  EXPECT_FALSE(error.error);
  EXPECT_FALSE(back.allocated());
  ReadElementList(40, back, error);  // at the end of the file
  EXPECT_TRUE(error.error);
  EXPECT_EQ(error.message, "Error on reading cell content");
  EXPECT_FALSE(back.allocated());
}

TEST_F(ElementListTest, CorruptCountIsAnErrorNotAnAllocation) {
  UnitOpenSpec how;
  how.form = "unformatted";
  how.status = "replace";
  for (std::int32_t n : {kMaxElementListRecords + 1, 2147483647, 3}) {
    ASSERT_EQ(UnitOpen(41, Path("bad.bin"), how), iostat::kOk);
    const unsigned char count[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                    static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    UnitWriteRecord(41, count, 4);
    const std::vector<unsigned char> short_record(168, ' ');  // fewer bytes than n records need
    UnitWriteRecord(41, short_record.data(), short_record.size());
    UnitRewind(41);
    ElementList list;
    ERROR_TYPE error;
    ReadElementList(41, list, error);
    EXPECT_TRUE(error.error) << n;
    EXPECT_EQ(error.message, "Error on reading cell content");
    EXPECT_FALSE(list.allocated());
    UnitClose(41);
  }
}

}  // namespace
}  // namespace ket
