#include "core/blocks/hydrogen_arrays.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ket {
namespace {

// The window layer copies the records as raw words: read one back the same way.
std::array<std::uint32_t, 11> Words(const HydroAtomRecord& r) {
  std::array<std::uint32_t, 11> w{};
  std::memcpy(w.data(), &r, sizeof r);
  return w;
}

TEST(HydroAtomRecord, ElevenWordsWithTheLabelFromTheSeventh) {
  HydroAtomRecord r{};
  r.nlegati = 3;
  r.ibcal = 32;
  r.nHybcal = 3;
  r.nHydcal = 2;
  r.userHyb = 2;
  r.userHyd = 1;
  SetHydroRecordLabel(r, "C12");
  const auto w = Words(r);
  EXPECT_EQ(w[0], 3u);
  EXPECT_EQ(w[1], 32u);
  EXPECT_EQ(w[2], 3u);
  EXPECT_EQ(w[3], 2u);
  EXPECT_EQ(w[4], 2u);
  EXPECT_EQ(w[5], 1u);
  const char* bytes = reinterpret_cast<const char*>(w.data());
  EXPECT_EQ(std::string(bytes + 24, 16), "C12             ");
  EXPECT_EQ(bytes[40], '\0');
  EXPECT_EQ(std::strlen(bytes + 24), 16u);

  SetHydroRecordLabel(r, "a_label_longer_than_sixteen");
  EXPECT_EQ(std::string(r.label), "a_label_longer_t");
}

class HydroStuffBlock : public ::testing::Test {
 protected:
  static void Call(int mode) { AllocHydroStuff(mode); }
};

TEST_F(HydroStuffBlock, AllocationKeepsWhatTheUsersWrote) {
  HydroCapacity = 3;
  Call(1);
  EXPECT_EQ(HydroHybridTable.size(1), 3);
  EXPECT_EQ(HydroHybridTable.size(2), 10);
  EXPECT_EQ(HydroBonds.size(1), 12);
  HydroCode(2) = 99;
  SetHydroRecordLabel(HydroAtomRecords(3), "O1");
  HydroCapacity = 8;
  Call(1);
  EXPECT_EQ(HydroCode.size(), 3);
  EXPECT_EQ(HydroCode(2), 99);
  EXPECT_EQ(std::string(HydroAtomRecords(3).label).substr(0, 2), "O1");
  Call(2);
  EXPECT_FALSE(HydroAtomRecords.allocated());
}

}  // namespace
}  // namespace ket
