// Named planes and lines from the atoms of the geometry selection, and their mean point: a plane
// through three atoms, a plane through an atom normal to a line, the least-squares plane and line
// with e.s.d.s by the perturbation estimate. Each definition is listed right after it is made.
// Listing level: 0 every heading; positive, no headings; negative, not even the notice that the
// selection is too short.
#pragma once

#include <span>
#include <string_view>

#include "core/model/geometry.hpp"   // Position
#include "core/model/unit_cell.hpp"  // Matrix33

namespace ket {

// The plane through p1, p2, p3: a, b, c (unit under G*) and d. False, after a "Warning" box, when
// the points are too close to a line to define one.
bool PlaneThroughThreePoints(Position p1, Position p2, Position p3, const Matrix33& g, const Matrix33& g_star,
                             float& a, float& b, float& c, float& d);
// "p3p": the plane through the first three selected atoms.
void PlaneThroughThreeAtoms(std::string_view name, std::string_view description, int level);
// "pnr": the plane through the first selected atom normal to the line of the first line slot.
void PlaneNormalToLine(std::string_view name, std::string_view description);
// "pqm": the least-squares plane of the selected atoms (more than three; three give the plane
// through them). When the fit fails, the plane through the first three atoms.
void DefineLeastSquaresPlane(std::string_view name, std::string_view description, int level);
// "rqm": the least-squares line of the selected atoms (the direction of largest spread; for two
// atoms the direction from the second to the first). A single atom defines no line.
void DefineLeastSquaresLine(std::string_view name, std::string_view description);
// "pm": the mean point of the selected atoms and the root mean square of their e.s.d.s.
void MeanPointOfSelection(std::string_view name, std::span<float, 3> mean, std::span<float, 3> esd);

}  // namespace ket
