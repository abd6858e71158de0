#include "core/blocks/plot_modules.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "core/base/io/io_units.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket {

int PlotAtomCount = 0;
int PlotBondCount = 0;
int PlotBondPoints = 0;
Array<float, 1> PlotWork;
Array<std::string, 1> PlotAtomLabel;
Array<int, 1> PlotAtomIndex;
Array<float, 2> PlotAtomSite;
Array<float, 1> PlotAtomBiso;
Array<float, 2> PlotAtomAniso;
Array<float, 2> PlotAtomSiteSaved;
Array<float, 1> PlotAtomBisoSaved;
Array<float, 2> PlotAtomAnisoSaved;
Array<float, 2> PlotAtomGeometry;
Array<float, 3> PlotEllipsoidPoints;
Array<int, 2> PlotBondAtoms;
Array<float, 3> PlotBondPath1;
Array<float, 3> PlotBondPath2;

Array<float, 2> HistoTable;

Array<float, 2> FomSeriesValues;
Array<float, 2> FomSeriesValues2;
Array<float, 2> FomSeriesValues3;
Array<float, 2> FomSeriesRange;
Array<int, 1> FomSeriesPoints;
int FomSeriesLength = 0;
int FomSeriesCount = 0;
int GraphWidth = DefaultGraphWidth;
int GraphHeight = DefaultGraphHeight;
FixedArray<int, 3> FomSeriesSwitches;

namespace {

constexpr int kPlotWorkLength = 10000;

// The message on the error stream, then the fatal stop.
[[noreturn]] void StopOnErrorStream(std::string_view message) {
  UnitWriteLine(kErrorUnit, " " + std::string(message));
  FatalStop(" ");
}

// Counts of the Plotter members: M, K, L.
const std::array<BlockMember, 14>& PlotterMembers() {
  static const std::array<BlockMember, 14> members{
      BlockMember(PlotWork, std::array<Extent, 1>{kPlotWorkLength}),
      BlockMember(PlotAtomLabel, std::array<Extent, 1>{kCount1}),
      BlockMember(PlotAtomIndex, std::array<Extent, 1>{kCount1}),
      BlockMember(PlotAtomSite, std::array<Extent, 2>{5, kCount1}),
      BlockMember(PlotAtomBiso, std::array<Extent, 1>{kCount1}),
      BlockMember(PlotAtomAniso, std::array<Extent, 2>{6, kCount1}),
      BlockMember(PlotAtomSiteSaved, std::array<Extent, 2>{5, kCount1}),
      BlockMember(PlotAtomBisoSaved, std::array<Extent, 1>{kCount1}),
      BlockMember(PlotAtomAnisoSaved, std::array<Extent, 2>{6, kCount1}),
      BlockMember(PlotAtomGeometry, std::array<Extent, 2>{19, kCount1}),
      BlockMember(PlotEllipsoidPoints, std::array<Extent, 3>{8, 3, kCount1}),
      BlockMember(PlotBondAtoms, std::array<Extent, 2>{2, kCount2}),
      BlockMember(PlotBondPath1, std::array<Extent, 3>{4, kCount3, kCount2}),
      BlockMember(PlotBondPath2, std::array<Extent, 3>{4, kCount3, kCount2}),
  };
  return members;
}
constexpr std::size_t kEllipsoidMember = 10;

const std::array<BlockMember, 5>& FomGraphMembers() {
  static const std::array<BlockMember, 5> members{
      BlockMember(FomSeriesValues, std::array<Extent, 2>{kCount1, kCount2}),
      BlockMember(FomSeriesValues2, std::array<Extent, 2>{kCount1, kCount2}),
      BlockMember(FomSeriesValues3, std::array<Extent, 2>{kCount1, kCount2}),
      BlockMember(FomSeriesRange, std::array<Extent, 2>{4, kCount2}),
      BlockMember(FomSeriesPoints, std::array<Extent, 1>{kCount2}),
  };
  return members;
}

}  // namespace

void AllocPlotter(int mode, int style) {
  const auto& all = PlotterMembers();
  if (mode != kAllocate) {
    // Every array that exists is released, PlotEllipsoidPoints included whatever the style names,
    // so that a release naming another style than the allocation neither fails nor leaks.
    ReleaseGatedMembers(all, all[3], BlockMessage{"Plotter DeAllocation Error"});
    return;
  }
  std::vector<BlockMember> members;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i != kEllipsoidMember || style == 3) members.push_back(all[i]);
  const std::array<long, 3> counts{PlotAtomCount, PlotBondCount, PlotBondPoints};
  if (TryAllocateMissingMembers(members, counts) != 0) StopOnErrorStream("Plotter Allocation error");
}

void AllocHistoMatc(int mode, int n) {
  const std::array<BlockMember, 1> table{BlockMember(HistoTable, std::array<Extent, 2>{4, kCount1})};
  if (mode != kAllocate) {
    ReleaseBlockMembers(table);
    return;
  }
  // The table only grows: a table with room for n entries is kept.
  if (HistoTable.allocated() && HistoTable.size(2) < n) HistoTable.deallocate();
  const std::array<long, 1> counts{n};
  if (TryAllocateMissingMembers(table, counts) != 0) StopOnErrorStream("HistoMatc Allocation/Deallocation error");
  HistoTable.fill(0.0f);
}

void AllocFomGraphData(int mode, int n, int pageFlag) {
  const auto& members = FomGraphMembers();
  if (mode != kAllocate) {
    if (FomSeriesValues.allocated()) ReleaseBlockMembers(members);
    return;
  }
  if (FomSeriesValues.allocated()) return;
  FomSeriesLength = n;
  int series = 0;
  int factor = 1;
  int switches = 0;
  bool default_page = true;
  if (GridSpacingMode > 0) {
    series = 3;
    factor = 2;
  } else if (DataKind > 0) {
    series = 3;
  } else {
    series = pageFlag == 1 ? 2 : 1;
    switches = 1;
    default_page = GuiControl.display_mode != 0;
  }
  if (default_page) {
    GraphWidth = DefaultGraphWidth;
    GraphHeight = DefaultGraphHeight;
  } else if (pageFlag == 1) {
    GraphWidth = 300;
    GraphHeight = 300;
  } else {
    GraphWidth = 400;
    GraphHeight = 280;
  }
  for (int i = 1; i <= 3; ++i) FomSeriesSwitches(i) = switches;
  FomSeriesCount = series;
  const std::array<long, 2> counts{static_cast<long>(factor) * n, series};
  // Its users expect the series to exist: a failure is reported and stops as in the other blocks.
  AllocateKeptMembers(members, counts, BlockMessage{"FomGraphData Allocation Error"});
  FomSeriesValues.fill(0.0f);
  FomSeriesValues2.fill(0.0f);
  FomSeriesRange.fill(0.0f);
  FomSeriesPoints.fill(0);
}

namespace {
const StartValue kPlotterStart[] = {PlotAtomCount, PlotBondCount, PlotBondPoints};
const StartValue kHistoMatcStart[] = {HistoTable};
const StartValue kFomGraphStart[] = {FomSeriesLength, FomSeriesCount, GraphWidth, GraphHeight, FomSeriesSwitches};
}  // namespace

void ResetPlotter() { ResetBlock({PlotterMembers()}, kPlotterStart); }

void ResetHistoMatc() { RestoreStartValues(kHistoMatcStart); }

void ResetFomGraphData() { ResetBlock({FomGraphMembers()}, kFomGraphStart); }

}  // namespace ket
