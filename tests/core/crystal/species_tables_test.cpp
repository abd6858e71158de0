#include "core/crystal/species_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/blocks/loaded_data.hpp"
#include "core/crystal/space_group_setup.hpp"

namespace ket {
namespace {

class SpeciesTablesTest : public ::testing::Test {};

// A record whose every field holds a value of its own, so that a misplaced field shows.
SpeciesRecord DistinctRecord() {
  SpeciesRecord r;
  r.SpeciesCount = 3;
  r.NonHydrogenCount = 44;
  for (int k = 1; k <= kSpeciesTableSize; ++k) {
    r.AtomicNumber(k) = 100 + k;
    r.CellCount(k) = 200 + k;
    for (int i = 1; i <= 4; ++i) {
      r.A(i, k) = 1000.0f + 10.0f * k + i;
      r.B(i, k) = 2000.0f + 10.0f * k + i;
    }
    r.C(k) = 3000.0f + k;
    r.ScatPower(k) = 3100.0f + k;
    r.ElectronFlag(k) = 300 + k;
    r.Radius(k) = 3200.0f + k;
    r.SecondRadius(k) = 3300.0f + k;
    r.Mass(k) = 3400.0f + k;
    r.Fprime(k) = 3500.0f + k;
    r.FdoublePrime(k) = 3600.0f + k;
    r.MuRho(k) = 3700.0f + k;
    for (int j = 1; j <= kSpeciesTableSize; ++j) {
      r.PairDistance(1, k, j) = 10000.0f + 100.0f * j + k;
      r.PairDistance(2, k, j) = 20000.0f + 100.0f * j + k;
    }
    r.Symbols(k) = "s" + std::to_string(k);
    r.Names(k) = "Name" + std::to_string(k);
  }
  r.Symbols(1) = "fe3+";
  r.Names(2) = "Carbon atoms";
  r.Wavelength = 1.54178f;
  r.RadiationModel = 2;
  return r;
}

std::uint32_t WordAt(const std::vector<std::uint8_t>& b, int offset) {
  return static_cast<std::uint32_t>(b[offset]) | static_cast<std::uint32_t>(b[offset + 1]) << 8 |
         static_cast<std::uint32_t>(b[offset + 2]) << 16 | static_cast<std::uint32_t>(b[offset + 3]) << 24;
}
int IntAt(const std::vector<std::uint8_t>& b, int offset) { return std::bit_cast<int>(WordAt(b, offset)); }
float RealAt(const std::vector<std::uint8_t>& b, int offset) { return std::bit_cast<float>(WordAt(b, offset)); }
std::string TextAt(const std::vector<std::uint8_t>& b, int offset, int n) {
  return std::string(reinterpret_cast<const char*>(b.data()) + offset, n);
}

TEST_F(SpeciesTablesTest, RecordBytesFollowTheFileLayout) {
  const SpeciesRecord r = DistinctRecord();
  std::vector<std::uint8_t> b(kSpeciesRecordBytes, 0xAB);
  SpeciesRecordToBytes(r, std::span<std::uint8_t, kSpeciesRecordBytes>(b.data(), kSpeciesRecordBytes));

  EXPECT_EQ(IntAt(b, 0), 3);
  EXPECT_EQ(IntAt(b, 4), 44);
  EXPECT_EQ(IntAt(b, 8), 101);
  EXPECT_EQ(IntAt(b, 8 + 4 * 17), 118);
  EXPECT_EQ(IntAt(b, 80), 201);
  // a(4, 18): 16 bytes per species, a1..a4 in turn.
  EXPECT_EQ(RealAt(b, 152), 1011.0f);
  EXPECT_EQ(RealAt(b, 152 + 12), 1014.0f);
  EXPECT_EQ(RealAt(b, 152 + 16), 1021.0f);
  EXPECT_EQ(RealAt(b, 440 + 16 * 17 + 12), 2184.0f);
  EXPECT_EQ(RealAt(b, 728), 3001.0f);
  EXPECT_EQ(RealAt(b, 800), 3101.0f);
  EXPECT_EQ(IntAt(b, 872), 301);
  EXPECT_EQ(RealAt(b, 944), 3201.0f);
  EXPECT_EQ(RealAt(b, 1016), 3301.0f);
  EXPECT_EQ(RealAt(b, 1088), 3401.0f);
  EXPECT_EQ(RealAt(b, 1160), 3501.0f);
  EXPECT_EQ(RealAt(b, 1520), 3601.0f);
  EXPECT_EQ(RealAt(b, 1880 + 4 * 17), 3718.0f);
  // Windows of species i, j (from 0) at 1952 + 8i + 144j: shortest, then longest.
  EXPECT_EQ(RealAt(b, 1952), 10101.0f);
  EXPECT_EQ(RealAt(b, 1952 + 4), 20101.0f);
  EXPECT_EQ(RealAt(b, 1952 + 8 * 1 + 144 * 2), 10302.0f);
  EXPECT_EQ(RealAt(b, 1952 + 8 * 17 + 144 * 17 + 4), 21818.0f);
  EXPECT_EQ(RealAt(b, 4544), 1.54178f);
  EXPECT_EQ(IntAt(b, 4548), 2);
  EXPECT_EQ(TextAt(b, 4552, 8), "fe3+s2  ");
  EXPECT_EQ(TextAt(b, 4624, 24), "Name1       Carbon atoms");
  for (auto [from, to] : {std::pair{1232, 1520}, std::pair{1592, 1880}, std::pair{4840, 5860}}) {
    for (int k = from; k < to; ++k) ASSERT_EQ(b[k], 0) << "reserved byte " << k;
  }

  SpeciesRecord back;
  int status = 1;
  SpeciesRecordFromBytes(std::span<const std::uint8_t, kSpeciesRecordBytes>(b.data(), kSpeciesRecordBytes), back,
                         status);
  EXPECT_EQ(status, 0);
  std::vector<std::uint8_t> again(kSpeciesRecordBytes);
  SpeciesRecordToBytes(back, std::span<std::uint8_t, kSpeciesRecordBytes>(again.data(), kSpeciesRecordBytes));
  EXPECT_EQ(again, b);
  EXPECT_EQ(back.Symbols(2), "s2");
  EXPECT_EQ(back.Names(2), "Carbon atoms");
}

TEST_F(SpeciesTablesTest, TableRestoreRefusesCountsOutsideTheDataModel) {
  for (int slot = 0; slot < kSpeciesSlotCount; ++slot) SpeciesRecordTable[slot] = DistinctRecord();
  SpeciesRecordTable[4].SpeciesCount = 18;
  std::vector<std::uint8_t> b(kSpeciesRecordTableBytes);
  const auto whole = std::span<std::uint8_t, kSpeciesRecordTableBytes>(b.data(), kSpeciesRecordTableBytes);
  SpeciesRecordTableToBytes(whole);
  EXPECT_EQ(IntAt(b, 4 * kSpeciesRecordBytes), 18);

  ClearSpeciesRecordTable();
  int status = 1;
  SpeciesRecordTableFromBytes(whole, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SpeciesRecordTable[4].SpeciesCount, 18);
  EXPECT_EQ(SpeciesRecordTable[5].Names(2), "Carbon atoms");

  for (int bad : {19, -1, 1 << 20}) {
    std::vector<std::uint8_t> corrupt = b;
    std::memcpy(corrupt.data() + 5 * kSpeciesRecordBytes, &bad, 4);
    ClearSpeciesRecordTable();
    SpeciesRecordTableFromBytes(std::span<const std::uint8_t, kSpeciesRecordTableBytes>(corrupt.data(),
                                                                                         kSpeciesRecordTableBytes),
                                status);
    EXPECT_EQ(status, -1) << bad;
    EXPECT_EQ(SpeciesRecordTable[0].SpeciesCount, 0) << "a refused restore leaves the table alone";
  }
}

TEST_F(SpeciesTablesTest, EmptySlotZeroBecomesACopyOfSlotOne) {
  SpeciesRecordTable[1] = DistinctRecord();
  SymmetryData.FullOperatorCount = 4;
  LoadSpeciesRecord();
  EXPECT_EQ(SpeciesRecordTable[0].Names(2), "Carbon atoms");
  EXPECT_EQ(SpeciesCount, 3);
  EXPECT_EQ(SpeciesSymbols(1), "fe3+");
  EXPECT_EQ(SpeciesPairDistance(2, 3, 2), 20203.0f);
  EXPECT_EQ(LoadedDataStatus(3), 1);
  // Heavy atoms over all 18 entries, per asymmetric unit.
  int heavy = 0;
  for (int k = 1; k <= kSpeciesTableSize; ++k) heavy += 200 + k;
  EXPECT_FLOAT_EQ(SpeciesNonHydrogenAsuCount, static_cast<float>(heavy) / 4.0f);

  // For good: slot 1 changing later does not reach slot 0.
  SpeciesRecordTable[1].Names(2) = "Other";
  LoadSpeciesRecord();
  EXPECT_EQ(SpeciesNames(2), "Carbon atoms");
}

TEST_F(SpeciesTablesTest, RadiationCodeAndSymbolCodes) {
  struct Case {
    float lambda;
    int code;
  };
  for (const Case& c : {Case{0.71073f, 1}, Case{1.54178f, 2}, Case{1.5418f, 2}, Case{1.0f, 3}, Case{0.7109f, 3}}) {
    SpeciesRecordTable[0] = DistinctRecord();
    SpeciesRecordTable[0].Wavelength = c.lambda;
    LoadSpeciesRecord();
    EXPECT_EQ(SpeciesRadiationCode, c.code) << c.lambda;
  }
  // Four characters, little-endian, blank-padded.
  EXPECT_EQ(SpeciesSymbolCodes(1), SpeciesSymbolCode("fe3+"));
  EXPECT_EQ(SpeciesSymbolCode("c"), 'c' | ' ' << 8 | ' ' << 16 | ' ' << 24);
  EXPECT_EQ(SpeciesSymbolFromCode(SpeciesSymbolCode("cl")), "cl  ");
}

TEST_F(SpeciesTablesTest, OnlyHydrogenHasNoHeavyAtoms) {
  SpeciesRecord& r = SpeciesRecordTable[2];
  r.SpeciesCount = 1;
  r.AtomicNumber(1) = 1;
  r.CellCount(1) = 12;
  CurrentDataSet = 2;
  SymmetryData.FullOperatorCount = 2;
  LoadSpeciesRecord();
  EXPECT_EQ(SpeciesNonHydrogenCellCount, 0);
  EXPECT_EQ(SpeciesNonHydrogenAsuCount, 0.0f);
}

TEST_F(SpeciesTablesTest, SaveIsTheInverseOfLoad) {
  SpeciesRecordTable[3] = DistinctRecord();
  CurrentDataSet = 3;
  LoadSpeciesRecord();
  SpeciesFprime(2) = -7.5f;
  SpeciesWavelength = 0.9f;
  SpeciesRadiationModel = 1;
  SaveSpeciesRecord();
  const SpeciesRecord& r = SpeciesRecordTable[3];
  EXPECT_EQ(r.Fprime(2), -7.5f);
  EXPECT_EQ(r.Wavelength, 0.9f);
  EXPECT_EQ(r.RadiationModel, 1);
  EXPECT_EQ(r.PairDistance(1, 18, 18), 11818.0f);
  EXPECT_EQ(SpeciesRecordTable[1].SpeciesCount, 0);
}

TEST_F(SpeciesTablesTest, StoreWritesOnlyTheFirstNSpecies) {
  SpeciesRecordTable[1] = DistinctRecord();
  CurrentDataSet = 1;
  LoadSpeciesRecord();
  SpeciesCount = 2;
  std::vector<std::complex<float>> pairs(kSpeciesTableSize * kSpeciesTableSize, {0.5f, 1.5f});
  pairs[1 + kSpeciesTableSize * 0] = {0.9f, 1.8f};  // (i=2, j=1)
  std::vector<float> radii(2 * kSpeciesTableSize, 0.7f);
  radii[kSpeciesTableSize] = 1.9f;  // second radius of species 1
  StoreSpeciesRecord(pairs, radii);
  const SpeciesRecord& r = SpeciesRecordTable[1];
  EXPECT_EQ(r.SpeciesCount, 2);
  EXPECT_EQ(r.Radius(2), 0.7f);
  EXPECT_EQ(r.SecondRadius(1), 1.9f);
  EXPECT_EQ(r.Radius(3), 3203.0f);
  EXPECT_EQ(r.PairDistance(1, 2, 1), 0.9f);
  EXPECT_EQ(r.PairDistance(2, 2, 1), 1.8f);
  EXPECT_EQ(r.PairDistance(1, 3, 1), 10103.0f);
  EXPECT_EQ(SpeciesRadius(1), 0.7f) << "the record is loaded again";
}

TEST_F(SpeciesTablesTest, DataSetIndexOutsideTheTableChangesNothing) {
  SpeciesRecordTable[1] = DistinctRecord();
  for (int bad : {-1, 6}) {
    CurrentDataSet = bad;
    SpeciesCount = 7;
    LoadSpeciesRecord();
    SaveSpeciesRecord();
    EXPECT_EQ(SpeciesCount, 7);
    EXPECT_EQ(LoadedDataStatus(3), 0);
  }
}

}  // namespace
}  // namespace ket
