#include "core/run/directive_echo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/banners.hpp"
#include "core/run/directives.hpp"
#include "core/run/installation_check.hpp"
#include "core/run/job_records.hpp"
#include "core/base/services/platform_services.hpp"
#include "tests/core/run/parser_fixture.hpp"

namespace ket {
namespace {

using test::ParserTest;

// Only the programs named here are found.
std::vector<std::string> Installed;
bool FindInstalled(std::string_view name) {
  return std::find(Installed.begin(), Installed.end(), name) != Installed.end();
}
const PlatformServices kInstalledPrograms{nullptr, nullptr, nullptr, nullptr, nullptr, FindInstalled, nullptr};

TEST_F(ParserTest, EchoOfASmallDirectiveFile) {
  InstallationConfigPath = "Ket.xen";
  ASSERT_EQ(Parse({"! a small run", "%structure abc", "%job Test of the echo", "%data",
                   "cell 10   20 30 90 90 90", "content  C 10  N 2", "reflections abc.hkl", "%phase",
                   "mode   vld", "size 3", "endmode", "%fourier", "%end"}),
            0);
  const std::string expected =
      " ******************************************************************************\n"
      " Test of the echo\n"
      "\n"
      "\n"
      " Thu Dec 17  2026 at 19:08:05  Ketora starts on:   abc\n"
      "\n"
      "\n"
      " Used commands & directives:\n"
      "\n"
      "\n"
      "           %data            cell 10 20 30 90 90 90\n"
      "                            content C 10 N 2\n"
      "                            reflections abc.hkl\n"
      "\n"
      "           %phase           mode vld\n"
      "                               size 3\n"
      "                            endmode\n"
      "\n"
      "           %end\n"
      "\n"
      "\n"
      " Files used in Ketora:\n"
      "\n"
      "  Channel                                  Name\n"
      "     5    instruction input file           abc.ket\n"
      "     6    printer output file              abc.out\n"
      "    30    project file                     abc.bin\n"
      "    31    direct access scratch file\n"
      "    32    sequential scratch file\n"
      "    34    reflections input file           abc.hkl\n"
      "    41    scattering factors file          Ket.xen\n"
      "          ( Release : 01.12 )\n";
  EXPECT_EQ(listing_.Text(), expected);
  EXPECT_EQ(ProcedureTitle, "     Ab Initio structure solution");
  EXPECT_EQ(ReportStructureLine, "Structure name: abc");
  EXPECT_EQ(RunHeaderText, "Thu Dec 17  2026 at 19:08:05  Ketora starts on:   abc");
  EXPECT_EQ(RunRestoreFlag, 1);
  // The job records see the collapsed lines.
  ASSERT_EQ(JobRecordCount(), 4);
  EXPECT_EQ(JobRecord(1).lines.front(), "cell 10 20 30 90 90 90");
  EXPECT_TRUE(JobHasSubdirective("phase", "mode"));
}

TEST_F(ParserTest, ProcedureHeaderAndBanners) {
  JobTitle = "Lysozyme";
  WriteProcedureHeader("Ligand ");
  EXPECT_EQ(listing_.Text(),
            "\n\n\n"
            " ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n"
            "\n"
            " Ketora : Ligand routine                             Release : Ketora 17.10\n"
            "\n"
            " Lysozyme\n"
            " ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n"
            "\n\n");

  struct Case {
    const char* bin;
    const char* base;
  };
  for (const Case& c : {Case{"abc_task1_x.bin", "abc"}, Case{"lys_abinitio.bin", "lys"}, Case{"noext", ""},
                        Case{"a.b_kanu.bin", "a"}}) {
    WorkFileNames(1) = c.bin;
    EXPECT_EQ(WorkBaseName(), c.base) << c.bin;
  }

  WorkFileNames(1) = "abc.bin";
  PhasingDataKind = 2;
  DerivativeWithAnomalous = 1;
  WriteProcedureBanner();
  EXPECT_EQ(ProcedureTitle, "     Miras/Siras substructure procedure");
  EXPECT_EQ(GraphHeaderLines(1), "Thu Dec 17  2026 at 19:08:05     Miras/Siras substructure procedure starts on: abc");
  EXPECT_EQ(SolveTarget, 1);
  EXPECT_EQ(GuiControl.window_mode, 2);

  MessageText = "kept";
  GuiControl.window_mode = 0;
  ProcedureOverText();
  EXPECT_EQ(MessageText, "kept");
  EXPECT_EQ(ProcedureOverFlag, 1);
  GuiControl.window_mode = 2;
  ProcedureOverText();
  EXPECT_EQ(MessageText, "Mad/Sad substructure procedure is over.");
  SolveTarget = 0;
  ReplacementJobQueued = 0;
  ProcedureOverText();
  EXPECT_EQ(MessageText, "Ab Initio structure determination is over.");
}

TEST_F(ParserTest, PreprocessingNotesAreEchoedWhenPresent) {
  WorkFileNames(1) = (dir_ / "abc.bin").string();
  File("abc_prepro.txt", {"  twinning checked   ", "no ice rings"});
  ASSERT_EQ(Parse({"%data", "%end"}), 0);
  const std::string text = listing_.Text();
  EXPECT_NE(text.find(" Ketora : Pre Processing routine                     Release : Ketora 17.10\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n  twinning checked\nno ice rings\n\n +++"), std::string::npos);
}

TEST_F(ParserTest, ModelBuildingNeedsRefmacAndTheRequestedProgram) {
  InstallPlatformServices(&kInstalledPrograms);
  struct Case {
    std::vector<std::string> installed;
    const char* request;
    int effective;
    const char* message;
  };
  const Case cases[] = {
      {{"coot", "cbuccaneer"}, "%amb", 0, "           Refmac and/or Buccaneer and/or ARP/wARP not installed.\n"},
      {{"refmac5", "coot"}, "%amb arp", 0,
       "           Automated Model Building required (ARP/wARP)\n           ... but not installed\n"},
      {{"refmac5", "cnautilus"}, "%amb nautilus", 4, "           Automated Model Building required (Nautilus)\n\n"},
  };
  for (const Case& c : cases) {
    Installed = c.installed;
    ASSERT_EQ(Parse({c.request, "%data", "%end"}), 0);
    EXPECT_EQ(EffectiveModelBuilding, c.effective) << c.request;
    EXPECT_NE(listing_.Text().find(c.message), std::string::npos) << c.request;
  }
  // Without Refmac nothing else is looked for.
  EXPECT_EQ(OutsideProgramsFound.coot, 0);
  InstallPlatformServices(nullptr);
}

}  // namespace
}  // namespace ket
