// The small start-up services: Greek key table, annealing job defaults, model import stand-in.
#include <gtest/gtest.h>

#include "core/building/annealing_defaults.hpp"
#include "core/refinement/greek_letters.hpp"
#include "core/refinement/model_import.hpp"
#include "core/base/services/bridge.hpp"
#include "core/run/directives.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(GreekLetters, KeyValues) {
  InitGreekLetterCodes();
  EXPECT_EQ(GreekKeyValue('A'), 0x7c1);
  EXPECT_EQ(GreekKeyValue('a'), 0x7e1);
  EXPECT_EQ(GreekKeyValue('J'), GreekKeyValue('I'));
  EXPECT_EQ(GreekKeyValue('V'), GreekKeyValue('N'));
  EXPECT_EQ(GreekKeyValue('q'), 0x7e8);  // theta
  EXPECT_EQ(GreekKeyValue('C'), 0x7d7);  // chi
  EXPECT_EQ(GreekKeyValue('{'), 0xc5);
  EXPECT_EQ(GreekKeyValue('['), 0);
  EXPECT_EQ(GreekKeyValue('1'), 0);
}

TEST(AnnealingDefaults, OnlyTheDefaultsChange) {
  ANNEALING_JOB_TYPE job;
  job.resolution = 2.5f;
  job.algorithm = 4;
  SetAnnealingJobDefaults(job);
  SetAnnealingJobDefaults(job);
  EXPECT_EQ(job.algorithm, 2);
  EXPECT_EQ(job.run_count, 10);
  EXPECT_TRUE(job.auto_algorithm);
  EXPECT_FLOAT_EQ(job.cost_threshold, -1.0f);
  EXPECT_EQ(job.option_letters, "PMVESB    ");
  EXPECT_FLOAT_EQ(job.resolution, 2.5f);
}

TEST(ModelImport, NamedFileFailsLoudly) {
  test::ListingCapture listing;
  const int graphics = GraphicsEnabled;
  GraphicsEnabled = 0;
  CoordinatesFile.clear();
  int status = 0;
  ImportModelFile(status);
  EXPECT_EQ(status, 0);
  CoordinatesFile = "ref.pdb";
  ImportModelFile(status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(listing.Text().find("ref.pdb"), std::string::npos);
  CoordinatesFile.clear();
  GraphicsEnabled = graphics;
}

}  // namespace
}  // namespace ket
