#include "core/files/povray_scene.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "core/base/io/io_units.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/text.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/model/atoms/atom_coordinates.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/crystal_data.hpp"
#include "core/model/geometry.hpp"

namespace ket {

namespace {

constexpr float kWireRadius = 0.1f;
// Sphere radii and bond midpoints are taken at half.
constexpr float kHalf = 0.5f;
// The camera stands at this multiple of the model's radius.
constexpr float kCameraDistance = 1.8f;
// Below this extent the model is a point and takes the default scale.
constexpr float kExtentThreshold = 0.001f;

// Fractional corners of the unit cell, and the pairs of corners (from 1) that its edges join.
constexpr std::array<std::array<float, 3>, 8> kCellCorners = {{
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}};
constexpr std::array<std::array<int, 2>, 12> kCellEdges = {
    {{1, 2}, {1, 3}, {1, 4}, {5, 6}, {5, 7}, {5, 8}, {7, 4}, {7, 2}, {4, 6}, {3, 6}, {3, 8}, {8, 2}}};

// "<prefix>x,y,z<suffix>" with the three values in F0.d.
std::string Triple(std::string_view prefix, Position p, std::string_view format, std::string_view suffix) {
  return FormatText(format, {prefix, p[0], p[1], p[2], suffix});
}

void WriteCylinder(int out, Position a, Position b, std::string_view texture) {
  UnitWriteLine(out, FormatText("('cylinder{ <',2(F0.5,','),F0.5,'>,')", {a[0], a[1], a[2]}));
  UnitWriteLine(out, FormatText("('          <',2(F0.5,','),F0.5,'>, Wire')", {b[0], b[1], b[2]}));
  UnitWriteLine(out, TrimmedText(texture) + " }");
}

std::string AtomTexture(std::string_view symbol) {
  return "       texture { pigment { color color_" + std::string(symbol) + " } finish { Surface } }";
}

}  // namespace

ERROR_TYPE WritePOVRayScene(std::optional<std::string_view> fileName, int unit, const AtomArray& atoms,
                            const BondList& bonds, const ElementList& species, const Array<float, 2>& colours,
                            std::span<const float, 3> cellColour, bool cellFlag, const Matrix33& rotation) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (!OpenStructureOutput(fileName, unit, handle, error)) return error;
  const int out = unit;
  const int nspecies = std::min(AllocatedExtent(species), colours.allocated() ? static_cast<int>(colours.size(2)) : 0);
  constexpr std::string_view kRgb = "(A,2(F0.2,','),F0.2,A)";

  UnitWriteLine(out, "#include \"colors.inc\"");
  for (int s = 1; s <= nspecies; ++s) {
    const std::array<float, 3> rgb = {colours(1, s), colours(2, s), colours(3, s)};
    UnitWriteLine(out, Triple("#declare color_" + TrimmedText(species(s).Symbol) + " = rgb < ", rgb, kRgb, " >;"));
  }
  if (cellFlag) UnitWriteLine(out, Triple("#declare color_cell = rgb < ", cellColour, kRgb, " >;"));
  WriteFormatted(out, "('#declare Wire =',F0.3,'; // Wire thickness')", {kWireRadius});

  const int natoms = AtomCount(atoms);
  AtomArray work;
  AssignAtomArray(work, atoms);
  if (cellFlag) {
    ResizeAtomArray(work, natoms + 8, true);
    for (int k = 1; k <= 8; ++k) {
      for (int i = 0; i < 3; ++i) work(natoms + k).xyz[i] = kCellCorners[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)];
    }
  }
  const std::array<float, 6> cell = {CurrentCell(1), CurrentCell(2), CurrentCell(3),
                                     CurrentCell(4), CurrentCell(5), CurrentCell(6)};
  TransformAtomCoords(work, OrthMatrixCz(cell));
  TransformAtomCoords(work, rotation);
  float rmax = 0.0f;
  Vec3 centre{};
  AtomCentreAndRadius(work, rmax, &centre);
  const Vec3 back = {-centre[0], -centre[1], -centre[2]};
  ShiftAtoms(work, back);

  float extent = 0.0f;
  if (AtomCount(work) > 0) {
    for (int axis = 0; axis < 2; ++axis) {
      const auto [low, high] = std::minmax_element(work.begin(), work.end(), [axis](const ATOM_TYPE& a, const ATOM_TYPE& b) {
        return a.xyz[axis] < b.xyz[axis];
      });
      extent = std::max(extent, high->xyz[axis] - low->xyz[axis]);
    }
  }
  const float scale = extent > kExtentThreshold ? kHalf / extent : kHalf;

  const std::array<float, 3> eye = {0.0f, 0.0f, kCameraDistance * rmax};
  UnitWriteLine(out, "#declare Surface = finish { ambient < 0.5 0.5 0.5 1 1 > phong 1 phong_size 10 }");
  UnitWriteLine(out, "background { color White }");
  UnitWriteLine(out, "camera { orthographic");
  UnitWriteLine(out, Triple("         location < ", eye, kRgb, " >"));
  UnitWriteLine(out, "         look_at  < 0 0 0 >");
  UnitWriteLine(out, "         up y");
  UnitWriteLine(out, "         right -4/3*x");
  UnitWriteLine(out, "       }");
  UnitWriteLine(out, Triple("light_source { <", eye, kRgb, "> color White }"));
  UnitWriteLine(out, "#declare molecule = union {");

  // The species symbol of an atom, blank when it has none the scene can colour.
  auto symbolOf = [&](int i) {
    const int s = std::abs(atoms(i).spcode / kSpeciesCodeStep);
    return s >= 1 && s <= nspecies ? TrimmedText(species(s).Symbol) : std::string();
  };
  for (int i = 1; i <= natoms; ++i) {
    const std::string symbol = symbolOf(i);
    if (symbol.empty()) continue;
    const int s = std::abs(atoms(i).spcode / kSpeciesCodeStep);
    UnitWriteLine(out, "// Atom " + TrimmedText(atoms(i).label));
    const Position p = work(i).xyz;
    UnitWriteLine(out, FormatText("(A,2(F0.5,','),F0.5,A,F0.3)",
                                  {std::string_view("sphere{<"), p[0], p[1], p[2], std::string_view(">,"),
                                   kHalf * species(s).CovalentRadius}));
    UnitWriteLine(out, AtomTexture(symbol) + " }");
  }
  for (const BOND_TYPE& bond : bonds) {
    const int i = bond.atom1;
    const int j = bond.atom2;
    if (i < 1 || i > natoms || j < 1 || j > natoms) continue;
    const std::string si = symbolOf(i);
    const std::string sj = symbolOf(j);
    if (si.empty() || sj.empty()) continue;
    UnitWriteLine(out, "// Bond " + TrimmedText(atoms(i).label) + "-" + TrimmedText(atoms(j).label));
    const Position pi = work(i).xyz;
    const Position pj = work(j).xyz;
    const std::array<float, 3> middle = {kHalf * (pi[0] + pj[0]), kHalf * (pi[1] + pj[1]), kHalf * (pi[2] + pj[2])};
    WriteCylinder(out, pi, middle, AtomTexture(si));
    WriteCylinder(out, pj, middle, AtomTexture(sj));
  }
  if (cellFlag) {
    UnitWriteLine(out, "// Cell ");
    for (const auto& [a, b] : kCellEdges) {
      WriteCylinder(out, work(natoms + a).xyz, work(natoms + b).xyz,
                    "       texture { pigment { color color_cell } finish { Surface } }");
    }
  }

  UnitWriteLine(out, Blanks(26) + "}");
  UnitWriteLine(out, "object { molecule");
  UnitWriteLine(out, "         translate <0.0, 0.0, 0.0>");
  UnitWriteLine(out, "         rotate    <0.0, 0.0, 0.0>");
  const std::array<float, 3> scales = {scale, scale, scale};
  UnitWriteLine(out, Triple("         scale     < ", scales, "(A,2(F0.5,','),F0.5,A)", " >"));
  UnitWriteLine(out, "       }");
  if (fileName) FileClose(handle);
  return error;
}

}  // namespace ket
