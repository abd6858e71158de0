// The window's report listings of all short distances (bonds and the angles between them) and
// all long distances (the hydrogen-bond geometry) of the working atom list over all symmetry
// images.
#pragma once

#include <optional>

namespace ket {

constexpr int kShortDistances = 1;  // any other kind lists the long distances

// Prepares the geometry calculation for the whole model with its default limits and runs it in
// the mode of kind, the listing sent to report_unit (which the caller opened and closes; absent,
// the current output unit) and given back afterwards.
void ListLongShortDistances(int kind, std::optional<int> report_unit = std::nullopt);

// The geometry section of the structure CIF: the template supplies whatever geometry items are
// wanted, so nothing is written here.
void WriteCifGeometrySection();

}  // namespace ket
