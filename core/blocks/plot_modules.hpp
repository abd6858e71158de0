// Blocks of the drawings and statistics: Plotter (per-atom and per-bond arrays of the structure
// drawing), HistoMatc (the table of the empirical-distribution computation) and FomGraphData (the
// series of the procedure statistics graphs, whose allocation also sizes the graph page).
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

// Plotter, sized by the counts the drawing routine sets before it allocates.
extern int PlotAtomCount;   // M: drawn atoms
extern int PlotBondCount;   // K: drawn bonds
extern int PlotBondPoints;  // L: points per bond, 2 in drawing style 1, 11 in the others

extern Array<float, 1> PlotWork;             // 10000 work values
extern Array<std::string, 1> PlotAtomLabel;  // M labels of 16 characters
extern Array<int, 1> PlotAtomIndex;          // M model atom numbers
extern Array<float, 2> PlotAtomSite;         // 5 x M: view coordinates, two drawing values
extern Array<float, 1> PlotAtomBiso;         // M
extern Array<float, 2> PlotAtomAniso;        // 6 x M: b11 b12 b13 b22 b23 b33
extern Array<float, 2> PlotAtomSiteSaved;    // 5 x M
extern Array<float, 1> PlotAtomBisoSaved;    // M
extern Array<float, 2> PlotAtomAnisoSaved;   // 6 x M
extern Array<float, 2> PlotAtomGeometry;     // 19 x M
extern Array<float, 3> PlotEllipsoidPoints;  // 8 x 3 x M, drawing style 3 only
extern Array<int, 2> PlotBondAtoms;          // 2 x K
extern Array<float, 3> PlotBondPath1;        // 4 x L x K, points at the first atom
extern Array<float, 3> PlotBondPath2;        // 4 x L x K, points at the second atom

// HistoMatc: four values per item (value, companion, input position, work value).
extern Array<float, 2> HistoTable;  // 4 x n

// FomGraphData: G series of b x n points.
extern Array<float, 2> FomSeriesValues;   // b n x G
extern Array<float, 2> FomSeriesValues2;  // b n x G, the second curve
extern Array<float, 2> FomSeriesValues3;  // b n x G, the reference level
extern Array<float, 2> FomSeriesRange;    // 4 x G: axis ends of the first curve, range of the second
extern Array<int, 1> FomSeriesPoints;     // G: points stored per series
extern int FomSeriesLength;               // n
extern int FomSeriesCount;                // G
extern int GraphWidth;
extern int GraphHeight;
constexpr int DefaultGraphWidth = 1020;
constexpr int DefaultGraphHeight = 713;
extern FixedArray<int, 3> FomSeriesSwitches;

// Mode 1 allocates the arrays that are absent (PlotEllipsoidPoints only in style 3), not cleared;
// any other mode releases every array that exists when PlotAtomSite does.
void AllocPlotter(int mode, int style);
// Every array released and the counts back to their start.
void ResetPlotter();
// Mode 1 makes HistoTable hold at least n entries (it only grows) and clears it; any other mode
// releases it.
void AllocHistoMatc(int mode, int n);
// The table released.
void ResetHistoMatc();
// Mode 1, unless the series exist already: chooses the series count, their length factor and the
// page size from the grid mode, the data kind, the page flag and the large-structure display
// mode, then allocates and clears the series (the reference levels are not cleared). Any other
// mode releases them.
void AllocFomGraphData(int mode, int n, int pageFlag);
// The series released; their sizes, switches and the graph size back to their start.
void ResetFomGraphData();

}  // namespace ket
