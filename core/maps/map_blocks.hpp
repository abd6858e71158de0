// Map grids of the Patterson, map-correction and export procedures, all on the current FFT grid
// (FFTGridSize at allocation time), indexed from 0 along each axis with the first index (along a)
// fastest. A block allocated a second time keeps its grids as they are.
#pragma once

#include "core/base/arrays.hpp"

namespace ket {

// MapPatterson: the grids of the Patterson solution, shared with the VLD/MDM engine and molecular
// replacement. Its users may re-create single grids with shapes of their own.
extern Array<float, 3> PattersonMap;      // Patterson or superposition map
extern Array<float, 3> SuperpositionMap;  // second map of the superposition set-up
extern Array<float, 3> PeakMarkGrid;      // grid points marked 1.0 by the Patterson peak search
extern Array<float, 3> PattersonWorkMap;  // work map of a Patterson trial's Fourier step
extern Array<float, 3> TrialFourierMap;   // Fourier map of a Patterson trial during recycling
extern Array<float, 3> SharedWorkMap;     // work map of the combined-map model building
extern Array<float, 3> FourierMapCopy;    // copy of the trial's Fourier map for the "Patt+FF map"

// MappaCorrezione: the two grids of the map-correction procedures.
extern Array<float, 3> CorrectionMap;
extern Array<float, 3> CorrectionMapAux;

// MapPrint: the map computed for the export in the Xtal format.
extern Array<float, 3> PrintMap;

// MapShi: four grids that no procedure uses.
extern Array<float, 3> ShiGrid1;
extern Array<float, 3> ShiGrid2;
extern Array<float, 3> ShiGrid3;
extern Array<float, 3> ShiGrid4;

// Mode 1 allocates the grids that are absent and sets to 0 all grids but PattersonMap and
// SuperpositionMap; any other mode releases the block when PattersonMap exists.
void AllocMapPatterson(int mode);
// Mode 1 allocates what is absent and sets both grids to 0; otherwise releases the block when
// CorrectionMap exists.
void AllocMappaCorrezione(int mode);
// Mode 1 allocates PrintMap when absent and sets it to 0; otherwise releases it.
void AllocMapPrint(int mode);
// Mode 1 allocates the four grids that are absent and sets them to 0; otherwise releases the block
// when ShiGrid1 exists.
void AllocMapShi(int mode);
// MapPatterson, MappaCorrezione, MapPrint and MapShi released.
void ResetMapBlocks();

}  // namespace ket
