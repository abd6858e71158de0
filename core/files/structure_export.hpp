// The one door through which a model becomes a structure file: the writer chosen by the file type
// and handed the run's crystal data that its format needs, the ray tracer started on a scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/blocks/atom_basic.hpp"
#include "core/crystal/space_group_record.hpp"
#include "core/model/bond_records.hpp"

namespace ket {

// The banner that the CIF and MDL writers put into their files.
constexpr std::string_view kExportBanner = "Vellano 15.07";
// The ray tracer started on an exported scene, and its fixed options: render in a window of
// 800 x 600 pixels and pause on the finished picture.
constexpr std::string_view kRayTracerProgram = "povray";

// Writes the model to the named file: type 1..10, or 0 to take it from the extension. bonds,
// title (a CIF comment), cellEdges (drawn in a scene) and group (CIF and SHELX; else the group of
// the current symbol) are optional. A failure is reported; nothing is returned. A scene is handed
// to the ray tracer, started without a shell and not waited for; a tracer that cannot be started
// is reported.
void ExportStructureFile(std::string_view name, const AtomArray& atoms, const BondList* bonds = nullptr, int type = 0,
                         std::optional<std::string_view> title = std::nullopt,
                         std::optional<bool> cellEdges = std::nullopt, const SPACEG_TYPE* group = nullptr);

}  // namespace ket
