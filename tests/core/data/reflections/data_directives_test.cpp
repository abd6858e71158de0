#include "core/data/reflections/data_directives.hpp"

#include <gtest/gtest.h>

#include "core/crystal/element_table.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "core/base/services/run_values.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

class DataDirectivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataDirectiveSettings();
    SpgFilePath = std::string(KET_FILES_DIR) + "/Ket.spg";
  }
  // Reads the lines; returns the status.
  int Read(std::vector<std::string> lines) {
    int status = 0;
    ReadDataDirectiveLines(lines, format_, model_, calc_, refm_, unkn_, supe_, status, faulty_, read_);
    return status;
  }
  std::string format_, model_, faulty_;
  int calc_ = 0, refm_ = 0, unkn_ = 0, supe_ = 0, read_ = 0;
};

struct StatusCase {
  const char* line;
  int status;
};

TEST_F(DataDirectivesTest, KeywordsArgumentsAndStatus) {
  const StatusCase cases[] = {
      {"SPACEGROUP P 21/c", 0},
      {"spac", -10},
      {"spac mono x", -10},
      {"spac q 99", -10},
      {"form", -10},
      {"form xyz", -10},
      {"lab H K L F", -10},
      {"lab H K L F SIGF", 0},
      {"rint 0.05", -10},
      {"rint 1.0", 0},
      {"rhom 1.5", -10},
      {"size small", -10},
      {"size huge", 0},
      {"shif 0 6 8", 0},
      {"anom se 4 -8.0", -10},
      {"anom se 4 -8.0 4.5", 0},
      {"resm 0.0001", -10},
      {"emin -1", -10},
      {"frobnicate 1 2", -20},
      {"frobnicate abc", -20},
      {"cell 10 10 10 90 90", -10},
      {"der pt 2", 0},
      {"der ptx 2", -10},
      {"use abc", -10},
      {"norm 1 2 3 4 5 6", -10},
      {"filt 1 2.5 3", 0},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.line);
    ResetDataDirectiveSettings();
    test::ListingCapture listing;
    EXPECT_EQ(Read({c.line}), c.status);
    if (c.status != 0) {
      EXPECT_EQ(faulty_, c.line);
    }
  }
}

struct ImpossibleCase {
  const char* line;
  const char* reason;  // the line on which the faulty line goes on; empty for a line taken
};

// A cell, a wavelength or a number of atoms that no crystal has makes the line faulty, and the
// faulty line says why; values at the edge of what is possible are taken.
TEST_F(DataDirectivesTest, ImpossibleValuesMakeTheLineFaultyWithTheReason) {
  const std::string atoms = " the number of atoms of one species must lie between 0 and 100000000";
  const ImpossibleCase cases[] = {
      {"cell 5.5592 5.5592 5.5592 90 90 90", ""},
      {"cell 10 10 10 119.9 119.9 119.9", ""},
      {"cell 10000 10 10 90 90 90", ""},
      {"cell 6 5 2 0 3 0", " the cell angle alpha = 0.00000 is not between 0 and 180 degrees"},
      {"cell 0 0 0 0 0 0", " the cell edge a = 0.00000 is not positive"},
      {"cell 10 10 10 90 90 200", " the cell angle gamma = 200.000 is not between 0 and 180 degrees"},
      {"cell 10 10 10 120 120 120", " the cell angles 120.000 120.000 120.000 make no cell: each must be less "
                                    "than the sum of the other two, and all three less than 360"},
      {"cell 13.1 99999999999999999999 8.5 90 90 90", " the cell edge b = 0.100000E+21 is beyond 10000 Angstrom"},
      {"wave 0.0251", ""},
      {"wave 0", " the wavelength must be a positive number of Angstrom"},
      {"wave -1.54", " the wavelength must be a positive number of Angstrom"},
      {"cont C 100000000 H 0", ""},
      {"cont Cs -1 Sn 1 Cl 3", atoms.c_str()},
      {"cont C 99999999999", atoms.c_str()},
      {"cont HO 44 Al 4 Ga 49999999999", atoms.c_str()},
      {"cont C 100000001", atoms.c_str()},
      {"heta C -3", atoms.c_str()},
      {"anom se -4 -8.0 4.5", atoms.c_str()},
      {"der pt 4000000000", atoms.c_str()},
  };
  for (const ImpossibleCase& c : cases) {
    SCOPED_TRACE(c.line);
    ResetDataDirectiveSettings();
    test::ListingCapture listing;
    const bool taken = c.reason[0] == '\0';
    EXPECT_EQ(Read({c.line}), taken ? 0 : -10);
    EXPECT_EQ(faulty_, taken ? std::string() : std::string(c.line) + "\n" + c.reason);
  }
  // A faulty cell leaves the cell as it was.
  ResetDataDirectiveSettings();
  EXPECT_EQ(Read({"cell 10 10 10 90 90 200"}), -10);
  EXPECT_EQ(CellGiven, 0);
  EXPECT_EQ(DataCellRecord(6), 0.0f);
}

TEST_F(DataDirectivesTest, SettingsOfTheRows) {
  ASSERT_EQ(Read({"spac mono", "wave 1.5430", "size hug", "form (3i4,2f8.2,f8.0)k", "fobs", "noge",
                  "refl data/x.hkl 0 1 0 1 0 0 0 0 -1", "gene 1.25", "nmol 2", "list", "cont C 12 H 22 O 11"}),
            0)
      << faulty_;
  EXPECT_EQ(SpaceGroupMode, 12);
  EXPECT_EQ(RadiationCode, 3);
  EXPECT_EQ(StructureType, 7);
  EXPECT_EQ(SizeGiven, 1);
  EXPECT_EQ(format_, "(3i4,2f8.2,f8.0)");
  EXPECT_EQ(KnownPhasesMode, 1);
  EXPECT_EQ(ObservedDataKind, 1);
  EXPECT_EQ(GenerateUnobservedSetting, 12500);
  EXPECT_EQ(ReflectionFileName, "data/x.hkl");
  EXPECT_EQ(ReindexFlag, 1);
  EXPECT_EQ(ReindexMatrix(1, 2), 1);
  EXPECT_EQ(ReindexMatrix(3, 3), -1);
  EXPECT_EQ(MoleculeCount, 2);
  EXPECT_EQ(ListLength, -1);
  EXPECT_EQ(SpeciesCount, 3);
  EXPECT_EQ(SpeciesCellCount(3), 11);
  EXPECT_EQ(ContentFromDirective, 1);
  EXPECT_EQ(read_, 11);

  ResetDataDirectiveSettings();
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  ASSERT_EQ(Read({"wave 1.54178", "spac mono c", "formula C12H22O11", "erro 0.01 0.02 0.03 0.1 0.2 0.3"}), 0);
  EXPECT_EQ(RadiationCode, 2);
  EXPECT_EQ(SpaceGroupMode, 13);
  EXPECT_EQ(SpeciesCount, 3);
  EXPECT_EQ(CellSigmas(6), 0.3f);
  EXPECT_EQ(CellSigmas(7), 0.0f);
  ReleaseElementTable();

  ResetDataDirectiveSettings();
  ASSERT_EQ(Read({"spacegroup P 21/c", "reso 3.5", "elec"}), 0);
  EXPECT_EQ(SpaceGroupMode, -1);
  EXPECT_EQ(SpaceGroupGiven, 1);
  EXPECT_EQ(SymmetryData.SpaceGroupSymbol.substr(0, 6), "p 21/c");
  EXPECT_EQ(LowAngleLimit, 3.5f);
  EXPECT_EQ(RadiationKind, 2);
  EXPECT_EQ(StrongEThreshold, 1.0f);
}

TEST_F(DataDirectivesTest, SfacContinuesOverLinesAndTheFirstFaultStopsTheLoop) {
  ASSERT_EQ(Read({"sfac c 2.31 20.84 1.02 10.21 1.59 0.57 0.87 51.65 0.22 =", "0 0 0 0 0 0 0 0 0"}), 0);
  ASSERT_EQ(SfacSpecies.size(), 1u);
  EXPECT_EQ(SfacSpecies[0].values(9), 0.22f);
  EXPECT_EQ(read_, 2);

  ResetDataDirectiveSettings();
  EXPECT_EQ(Read({"sfac c 1 2 3"}), -10);

  ResetDataDirectiveSettings();
  test::ListingCapture listing;
  EXPECT_EQ(Read({"bias", "shif 5 0 0", "noge"}), -10);
  EXPECT_EQ(read_, 2);
  EXPECT_EQ(GenerateUnobservedSetting, -1);
  EXPECT_EQ(listing.Text(), "\n\n\n Origin shift components must be integral multiples of 1/24 \n");
}

TEST_F(DataDirectivesTest, ASixthDerivativeIsRefused) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) lines.push_back("der pt 2");
  EXPECT_EQ(Read(lines), 0);
  EXPECT_EQ(DerivativeCount, 5);
  lines.push_back("der pt 2");
  ResetDataDirectiveSettings();
  EXPECT_EQ(Read(lines), -10);
}

struct CheckCase {
  std::vector<std::string> lines;
  const char* message;
};

// The checks after the lines: the first conflict in their order wins, then the faulty line.
TEST_F(DataDirectivesTest, ChecksReportTheFirstConflictOrTheFaultyLine) {
  const CheckCase cases[] = {
      {{"cell 10 10 10 90 90 90", "bias", "noge", "zzzz 1"}, "Bias directive and NoExtrapolation directive are incompatible"},
      {{"cell 10 10 10 90 90 90", "nore", "corr"},
       "NoRenormalize directive and Thermal Factor Correction directive are incompatible"},
      {{"cell 10 10 10 90 90 90", "size m", "prot"}, "Size directive and Protein directive are incompatible"},
      {{"cell 10 10 10 90 90 90", "cont c 10", "nmol 2"}, "Content directive and nMolecules directive are incompatible"},
      {{"cell 10 10 10 90 90 90", "cont c 10", "weig 1000"},
       "Content directive is incompatible with Sequence, Hetatom, Residues or Weight directives"},
      {{"use pt"}, " pt  has not been declared in derivative directive"},
      {{"refl x.hkl", "mtz y.mtz"}, "MTZ directive and reflections directives (refl, format, fosq, fobs) are incompatible"},
      {{"cell 10 10 10 90 90 90", "Zzzz 1 2"}, " Wrong directive in DATA modulus:   Zzzz 1 2"},
      {{"cell 10 10 10 90 90 90", "rint 0.01"}, " Error in directive : rint 0.01"},
      {{"spac p 1", "fosq"}, " No cell parameters supplied"},
      {{"cell 10 10 10 90 90 90", "spac p 1", "heta c 60000000", "nmol 2"},
       " The cell content times the number of molecules gives more atoms of a species than 100000000, more than a "
       "cell can hold"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.message);
    test::ListingCapture listing;
    ::testing::internal::CaptureStderr();
    std::string format, model;
    int unique = 0, status = 0, calc = 0, refm = 0, unkn = 0, supe = 0;
    CheckDataDirectiveLines(c.lines, format, unique, status, model, calc, refm, unkn, supe);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(MessageText, c.message);
  }
}

// A second cell or a second reflection file in one job would silently replace the first: the job
// stops at the second line and says why.
TEST_F(DataDirectivesTest, OneCellAndOneReflectionFilePerJob) {
  const struct {
    std::vector<std::string> lines;
    const char* why;
    const char* faulty;
  } cases[] = {
      {{"cell 10 10 10 90 90 90", "fosq", "cell 11 10 10 90 90 90"}, " A data job takes one cell: this is its second cell line.",
       "cell 11 10 10 90 90 90"},
      {{"refl a.hkl", "cell 10 10 10 90 90 90", "refl b.hkl"},
       " A data job reads one reflection file: this is its second reflections line.", "refl b.hkl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faulty);
    test::ListingCapture listing;
    std::string format, model;
    int unique = 0, status = 0, calc = 0, refm = 0, unkn = 0, supe = 0;
    CheckDataDirectiveLines(c.lines, format, unique, status, model, calc, refm, unkn, supe);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(MessageText, std::string(" Error in directive : ") + c.faulty);
    EXPECT_EQ(listing.Text().find(std::string(c.why) + "\n"), 0u) << listing.Text();
  }
}

// The data job of the job list names the line of the directive file that its faulty line came
// from (the first line of an sfac with its continuation), after the texts it always gave; a line
// that no file gave is shown as before.
TEST_F(DataDirectivesTest, AFaultyLineOfTheJobListNamesItsPlace) {
  const struct {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {{"cell 10 10 10 90 90 90", "rint 0.01"}, " Error in directive : rint 0.01\n Line 12 of directive file inc.ket"},
      {{"cell 10 10 10 90 90 90", "Zzzz 1 2"},
       " Wrong directive in DATA modulus:   Zzzz 1 2\n Line 12 of directive file inc.ket"},
      {{"cont c -1"},
       " Error in directive : cont c -1\n the number of atoms of one species must lie between 0 and 100000000\n"
       " Line 11 of directive file inc.ket"},
      {{"sfac c 1 2 3 =", "4 5", "fosq"}, " Error in directive : sfac c 1 2 3 =\n Line 11 of directive file inc.ket"},
      {{"fosq", "cell 10 10 10 90 90 90", "rint 0.01"}, " Error in directive : rint 0.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ClearJobList();
    // A job of one line before the data job, whose lines came from line 11 on of inc.ket (all but
    // the third, which no file gave).
    JobList.count = 2;
    JobList.codes(1) = job_code::kLsq;
    JobList.line_counts(1) = 1;
    JobList.codes(2) = job_code::kData;
    JobList.line_counts(2) = static_cast<int>(c.lines.size());
    JobList.cursor = 2;
    JobList.line_total = 1;
    SubDirectiveStore(1) = "cycles 3";
    SubDirectiveSources(1) = {"run.ket", 4};
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SubDirectiveStore(static_cast<int>(i) + 2) = c.lines[i];
      if (i != 2) SubDirectiveSources(static_cast<int>(i) + 2) = {"inc.ket", 11 + static_cast<int>(i)};
    }
    test::ListingCapture listing;
    std::string format, model;
    int unique = 0, status = 0, calc = 0, refm = 0, unkn = 0, supe = 0;
    CheckDataDirectives(format, unique, status, model, calc, refm, unkn, supe);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(MessageText, c.message);
  }
}

TEST_F(DataDirectivesTest, ChecksPrintTheCellAndSetUpTheGroup) {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  const std::string saved_xen = XenFilePath;
  XenFilePath = std::string(KET_FILES_DIR) + "/Ket.xen";
  test::ListingCapture listing;
  ::testing::internal::CaptureStderr();
  std::string format, model;
  int unique = 0, status = 0, calc = 0, refm = 0, unkn = 0, supe = 0;
  const std::vector<std::string> lines = {"cell 7.7 8.7 10.8 90 102.9 90", "spac p 21", "cont c 24 h 44 o 22"};
  CheckDataDirectiveLines(lines, format, unique, status, model, calc, refm, unkn, supe);
  const std::string note = ::testing::internal::GetCapturedStderr();
  XenFilePath = saved_xen;
  ReleaseElementTable();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(note, "\n   No FOSQUARE or FOBS directive specified;\nFOSQUARE assumed.\n\n");
  EXPECT_EQ(listing.Text().substr(0, 116),
            "\n Direct cell:\n         a =   7.700         b =   8.700         c =  10.800\n     alpha =  90.000      beta "
            "= 102.900");
  EXPECT_EQ(SymmetryData.OperatorCount, 2);
  EXPECT_EQ(SpeciesCount, 3);
  EXPECT_GT(SpeciesA(1, 1), 0.0f);
}

}  // namespace
}  // namespace ket
