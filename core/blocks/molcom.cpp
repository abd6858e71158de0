#include "core/blocks/molcom.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "core/base/array_resize.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/window_handover.hpp"
#include "core/output/display_model.hpp"

namespace ket {

int MolcomBondCapacity = 0;

Array<int, 2> PixelPosition;
Array<int, 2> LabelPixel;
Array<CorePointText> PointText;
Array<int> LabelShown;
Array<int> PointStyle;
Array<float, 2> ViewCoordinates;
Array<float, 2> LabelFraction;
namespace molcom {
Array<int, 2> BondList;
}  // namespace molcom
Array<int, 2> SavedBondList;
Array<float> ShownRadius;
Array<float> DrawWeight;
Array<float> PointRadius;
Array<int> PointColour;
Array<int> PointOrder;
Array<int> SourceAtom;
Array<int> SymmetryCode;
Array<int> SavedPointOrder;
Array<std::string> PointLabel;
Array<int> SavedPointStyle;
Array<int> PackingCode;
Array<int> PackingGroup;

namespace {

constexpr BlockMessage kAllocationError{"Molcom Allocation Error"};
constexpr BlockMessage kReleaseError{"Molcom DeAllocation Error"};

constexpr Extent kPoints = Extent::Count(0);
constexpr Extent kLines = Extent::Count(1);

// All 21 arrays in allocation order.
std::span<const BlockMember> AllocationMembers() {
  static const std::array<BlockMember, 21> members{
      BlockMember(PixelPosition, {3, kPoints}),   BlockMember(LabelPixel, {2, kPoints}),
      BlockMember(PointText, {kPoints}),          BlockMember(LabelShown, {kPoints}),
      BlockMember(PointStyle, {kPoints}),         BlockMember(ViewCoordinates, {3, kPoints}),
      BlockMember(LabelFraction, {2, kPoints}),   BlockMember(molcom::BondList, {3, kLines}),
      BlockMember(SavedBondList, {3, kLines}),    BlockMember(ShownRadius, {kPoints}),
      BlockMember(DrawWeight, {kPoints}),         BlockMember(PointRadius, {kPoints}),
      BlockMember(PointColour, {kPoints}),        BlockMember(PointOrder, {kPoints}),
      BlockMember(SourceAtom, {kPoints}),         BlockMember(SymmetryCode, {kPoints}),
      BlockMember(SavedPointOrder, {kPoints}),    BlockMember(PointLabel, {kPoints}),
      BlockMember(SavedPointStyle, {kPoints}),    BlockMember(PackingCode, {kPoints}),
      BlockMember(PackingGroup, {kPoints}),
  };
  return members;
}

// The 20 arrays a release frees, in release order; SavedPointStyle is not among them.
std::span<const BlockMember> ReleaseMembers() {
  static const std::array<BlockMember, 20> members{
      BlockMember(ViewCoordinates, {3, kPoints}), BlockMember(ShownRadius, {kPoints}),
      BlockMember(DrawWeight, {kPoints}),         BlockMember(PointRadius, {kPoints}),
      BlockMember(LabelFraction, {2, kPoints}),   BlockMember(PointColour, {kPoints}),
      BlockMember(PointOrder, {kPoints}),         BlockMember(SourceAtom, {kPoints}),
      BlockMember(SymmetryCode, {kPoints}),       BlockMember(SavedPointOrder, {kPoints}),
      BlockMember(molcom::BondList, {3, kLines}),         BlockMember(SavedBondList, {3, kLines}),
      BlockMember(PixelPosition, {3, kPoints}),   BlockMember(LabelPixel, {2, kPoints}),
      BlockMember(PointText, {kPoints}),          BlockMember(PointStyle, {kPoints}),
      BlockMember(LabelShown, {kPoints}),         BlockMember(PointLabel, {kPoints}),
      BlockMember(PackingCode, {kPoints}),        BlockMember(PackingGroup, {kPoints}),
  };
  return members;
}

// Hands the five window arrays over (null for those not allocated).
void HandOverToWindow(bool pixel, bool label_pixel, bool text, bool shown, bool style) {
  if (pixel) PassArray2DToWindow(PixelPosition, 1, 3, MolcomCapacity);
  if (label_pixel) PassArray2DToWindow(LabelPixel, 2, 2, MolcomCapacity);
  if (text) PassPointerToWindow(PointText);
  if (shown) PassArrayToWindow(LabelShown, 1, MolcomCapacity);
  if (style) PassArrayToWindow(PointStyle, 2, MolcomCapacity);
}

void ReleaseMolcom() {
  GuiControl.drawn_atom_count = 0;
  if (!ViewCoordinates.allocated()) return;
  const int failures = TryReleaseMembers(ReleaseMembers());
  // The window layer is never left holding addresses of released arrays.
  HandOverToWindow(!PixelPosition.allocated(), !LabelPixel.allocated(), !PointText.allocated(),
                   !LabelShown.allocated(), !PointStyle.allocated());
  if (failures != 0) StopOnBlockFailure(kReleaseError);
}

}  // namespace

void AllocMolcom(int mode) {
  if (mode != kAllocate) {
    ReleaseMolcom();
    return;
  }
  const int capacity = std::max(kMolcomMinCapacity, AtomCapacity);
  if (ViewCoordinates.allocated()) {
    if (MolcomCapacity >= capacity && ViewCoordinates.size(2) >= capacity) return;
    ReleaseMolcom();  // a list larger than the picture: the picture is made anew at its size
  }
  MolcomCapacity = capacity;
  MolcomBondCapacity = capacity;
  // Saved styles outlive a release; they grow with the picture and keep their codes.
  if (SavedPointStyle.allocated() && SavedPointStyle.size() < MolcomCapacity) {
    ResizeArray4(SavedPointStyle, MolcomCapacity);
  }
  const bool pixel = !PixelPosition.allocated();
  const bool label_pixel = !LabelPixel.allocated();
  const bool text = !PointText.allocated();
  const bool shown = !LabelShown.allocated();
  const bool style = !PointStyle.allocated();
  const std::array<long, 2> counts{MolcomCapacity, MolcomBondCapacity};
  const int failures = TryAllocateMissingMembers(AllocationMembers(), counts);
  if (shown && LabelShown.allocated()) LabelShown.fill(1);
  HandOverToWindow(pixel && PixelPosition.allocated(), label_pixel && LabelPixel.allocated(),
                   text && PointText.allocated(), shown && LabelShown.allocated(),
                   style && PointStyle.allocated());
  if (failures != 0) StopOnBlockFailure(kAllocationError);
  SymmetryCode.fill(1555);
  PointColour.fill(0);
  PixelPosition.fill(0);
  ViewCoordinates.fill(0.0f);
  PointRadius.fill(0.0f);
  PackingCode.fill(1555);
  PackingGroup.fill(0);
  PackingCount = 0;
  molcom::BondList.fill(0);
}

namespace {
const StartValue kStartValues[] = {MolcomBondCapacity};
}  // namespace

void ResetMolcom() { ResetBlock({AllocationMembers()}, kStartValues); }

}  // namespace ket
