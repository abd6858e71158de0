#include "core/run/annealing_setup.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/crystal/cell_metric.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/species_tables.hpp"
#include "tests/core/listing_capture.hpp"

namespace ket {
namespace {

TEST(AnnealingSetup, NoReflectionsAndTheCellMatrices) {
  test::ListingCapture listing;
  const CellRecord saved = WorkingCell;
  WorkingCell(1) = 10.0f;
  WorkingCell(2) = 20.0f;
  WorkingCell(3) = 30.0f;
  WorkingCell(4) = WorkingCell(5) = WorkingCell(6) = 90.0f;
  nrefl = 0;
  int status = 0;
  PrepareAnnealingData(status);
  EXPECT_NEAR(AnnealingLowResolution, 0.5f / std::sqrt(9999.0f), 1e-7f);
  EXPECT_NEAR(AnnealingOrthMatrix(3, 3), 30.0f, 1e-4f);
  EXPECT_NEAR(AnnealingFractMatrix(1, 1), 0.1f, 1e-6f);
  WorkingCell = saved;
}

TEST(AnnealingSetup, CellContentLine) {
  test::ListingCapture listing;
  const int saved = SpeciesCount;
  SpeciesCount = 2;
  SpeciesSymbols(1) = "Cu";
  SpeciesCellCount(1) = 8;
  SpeciesSymbols(2) = "O";
  SpeciesCellCount(2) = 40;
  WriteCellContentLine();
  EXPECT_EQ(listing.Text(), "Content Cu 8 O 40\n");
  SpeciesCount = saved;
}

}  // namespace
}  // namespace ket
