#include "core/maps/map_blocks.hpp"

#include <span>

#include "core/blocks/module_data.hpp"
#include "core/maps/fft_grid.hpp"

namespace ket {

Array<float, 3> PattersonMap;
Array<float, 3> SuperpositionMap;
Array<float, 3> PeakMarkGrid;
Array<float, 3> PattersonWorkMap;
Array<float, 3> TrialFourierMap;
Array<float, 3> SharedWorkMap;
Array<float, 3> FourierMapCopy;
Array<float, 3> CorrectionMap;
Array<float, 3> CorrectionMapAux;
Array<float, 3> PrintMap;
Array<float, 3> ShiGrid1;
Array<float, 3> ShiGrid2;
Array<float, 3> ShiGrid3;
Array<float, 3> ShiGrid4;

namespace {
constexpr std::array<Extent, 3> kGrid{kCount1, kCount2, kCount3};
constexpr int kFromZero = 0;

const BlockMember kMapPatterson[] = {
    {PattersonMap, kGrid, kFromZero},    {SuperpositionMap, kGrid, kFromZero},
    {PeakMarkGrid, kGrid, kFromZero},    {PattersonWorkMap, kGrid, kFromZero},
    {TrialFourierMap, kGrid, kFromZero}, {SharedWorkMap, kGrid, kFromZero},
    {FourierMapCopy, kGrid, kFromZero}};
// The grids after the Patterson and superposition maps start at zero.
const std::span<const BlockMember> kMapPattersonCleared = std::span(kMapPatterson).subspan(2);
const BlockMember kMappaCorrezione[] = {{CorrectionMap, kGrid, kFromZero},
                                        {CorrectionMapAux, kGrid, kFromZero}};
const BlockMember kMapPrint[] = {{PrintMap, kGrid, kFromZero}};
const BlockMember kMapShi[] = {{ShiGrid1, kGrid, kFromZero},
                               {ShiGrid2, kGrid, kFromZero},
                               {ShiGrid3, kGrid, kFromZero},
                               {ShiGrid4, kGrid, kFromZero}};
}  // namespace

void AllocMapPatterson(int mode) {
  AllocKeptBlock(mode, kMapPatterson, FFTGridExtents(), kMapPattersonCleared,
                 BlockMessage{"MapPatterson Allocation Error"},
                 BlockMessage{"MapPatterson DeAllocation Error"});
}

void AllocMappaCorrezione(int mode) {
  AllocKeptBlock(mode, kMappaCorrezione, FFTGridExtents(), kMappaCorrezione,
                 BlockMessage{"MappaCorrezione Allocation Error"},
                 BlockMessage{"MappaCorrezione DeAllocation Error"});
}

void AllocMapPrint(int mode) {
  AllocKeptBlock(mode, kMapPrint, FFTGridExtents(), kMapPrint, BlockMessage{"MapPrint Allocation Error"},
                 BlockMessage{"MapPrint DeAllocation Error"});
}

void AllocMapShi(int mode) {
  AllocKeptBlock(mode, kMapShi, FFTGridExtents(), kMapShi, BlockMessage{"MapShi Allocation Error"},
                 BlockMessage{"MapShi DeAllocation Error"});
}

void ResetMapBlocks() { ResetBlock({kMapPatterson, kMappaCorrezione, kMapPrint, kMapShi}); }

}  // namespace ket
