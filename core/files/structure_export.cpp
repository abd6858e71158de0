#include "core/files/structure_export.hpp"

#include <array>
#include <vector>

#include "core/base/error_status.hpp"
#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/services/run_values.hpp"
#include "core/base/services/window_services.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/element_list.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/files/cif_writer.hpp"
#include "core/files/frac_files.hpp"
#include "core/files/mol_files.hpp"
#include "core/files/mopac_files.hpp"
#include "core/files/pdb_files.hpp"
#include "core/files/povray_scene.hpp"
#include "core/files/shelx_files.hpp"
#include "core/files/structure_file_types.hpp"
#include "core/files/xyz_files.hpp"
#include "core/files/zmatrix_files.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/model_species.hpp"
#include "core/model/unit_cell.hpp"

namespace ket {

namespace {

using Cell6 = std::array<float, 6>;

Cell6 CurrentCellValues() {
  Cell6 cell{};
  for (int i = 1; i <= 6; ++i) cell[static_cast<std::size_t>(i - 1)] = CurrentCell(i);
  return cell;
}

// The scene of viewer model 1 in the colours and orientation of the view, then the ray tracer on
// it. The tracer gets the file name as one argument of its own, so that blanks, semicolons or
// quotes in the name are only ever part of the name.
ERROR_TYPE ExportScene(std::string_view name, const AtomArray& atoms, const BondList& bonds, const ElementList& species,
                       bool cellEdges) {
  const int n = AllocatedExtent(species);
  std::vector<float> colours;
  float cellColour[3] = {0.0f, 0.0f, 0.0f};
  float rotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  ActiveWindowServices().viewer_export_view_params(n, colours, cellColour, rotation);
  Array<float, 2> colourTable(3, std::max(n, 1));
  for (int k = 1; k <= n; ++k) {
    for (int c = 1; c <= 3; ++c) colourTable(c, k) = colours[static_cast<std::size_t>(3 * (k - 1) + c - 1)];
  }
  Matrix33 view;
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) view(i, j) = rotation[(j - 1) * 3 + (i - 1)];
  }
  ERROR_TYPE error = WritePOVRayScene(name, 0, atoms, bonds, species, colourTable,
                                      std::span<const float, 3>(cellColour, 3), cellEdges, view);
  if (error.error) return error;
  std::string message;
  const std::vector<std::string> arguments = {std::string(kRayTracerProgram), "+P", "+W800", "+H600",
                                              "+I" + std::string(name)};
  if (StartProgram(arguments, message) < 0) {
    SetErrorStatus(error, "The scene " + std::string(name) + " is written, but the ray tracer could not be started: " +
                              message);
  }
  return error;
}

}  // namespace

void ExportStructureFile(std::string_view name, const AtomArray& atoms, const BondList* bonds, int type,
                         std::optional<std::string_view> title, std::optional<bool> cellEdges, const SPACEG_TYPE* group) {
  const std::string file = TrimmedText(name);
  if (type == kFileTypeUnknown) type = FileTypeFromExtension(file);
  const Cell6 cell = CurrentCellValues();
  const BondList noBonds;
  const BondList& modelBonds = bonds ? *bonds : noBonds;
  ElementList species;
  if (SpeciesCount > 0) BuildSpeciesElementRecords(species);
  SPACEG_TYPE writerGroup;
  if (type == kFileTypeCIF || type == kFileTypeSHELX) {
    writerGroup = group ? *group : GetSpaceGroup(CurrentSpaceGroupText());
  }
  const std::string structure = TrimmedText(StructureBaseName);
  const std::string structureTitle = "Structure " + structure;
  const std::optional<float> wavelength =
      SpeciesWavelength > 0.0f ? std::optional<float>(SpeciesWavelength) : std::nullopt;

  ERROR_TYPE error;
  switch (type) {
    case kFileTypeCIF: {
      BondList copy = modelBonds;
      std::vector<ElementRecord> records(species.begin(), species.end());
      WriteCIFFile(file, std::nullopt, cell, atoms, kExportBanner, writerGroup, records, title, RadiationKind,
                   wavelength, bonds ? &copy : nullptr, error);
      break;
    }
    case kFileTypePDB:
      error = WritePDBFile(file, 0, atoms, cell, modelBonds, CurrentSpaceGroupText());
      break;
    case kFileTypeSHELX: {
      // The cell's standard uncertainties belong to the data set, which this layer cannot see.
      const Cell6 noUncertainties{};
      error = WriteSHELXFile(file, atoms, modelBonds, cell, noUncertainties, writerGroup, SpeciesWavelength, species,
                             structure);
      break;
    }
    case kFileTypeFRA:
      error = WriteFracFile(file, 0, atoms, cell, structureTitle);
      break;
    case kFileTypeXYZ:
      error = WriteXYZFile(file, 0, atoms, cell, structureTitle);
      break;
    case kFileTypeZMatrix:
      error = WriteZMatrixFile(file, 0, atoms, modelBonds, cell);
      break;
    case kFileTypeMDL:
      WriteMDLMolFile(file, 0, cell, atoms, modelBonds, kExportBanner, error);
      break;
    case kFileTypeMOPAC:
      error = WriteMopacFile(file, 0, cell, atoms, structure);
      break;
    case kFileTypePOV:
      error = ExportScene(file, atoms, modelBonds, species, cellEdges.value_or(false));
      break;
    default:
      SetErrorStatus(error, "Unknown file format. File " + file);
      break;
  }
  if (error.error) ReportErrorStatus(error);
}

}  // namespace ket
