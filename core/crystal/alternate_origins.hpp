// Permissible origin shifts and polar axes of a space group, and their listing.
#pragma once

#include "core/base/arrays.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/space_group_record.hpp"

namespace ket {

// Sets the polar flags and the candidate origins (at most 16) of the record from its primitive
// operators and centring vectors.
void FindAlternateOrigins(SPACEG_TYPE& group);
// Writes the origin block: the count line, a remark on polar axes, the candidate origins and,
// when they differ, the non-equivalent origins.
void PrintOrigins(const SPACEG_TYPE& group, int unit = 6);
// polarX or polarY; polarZ is not consulted.
bool PolarInXOrY(const SPACEG_TYPE& group);
// Zeroes every component of v whose axis is polar.
void ZeroPolarAxes(const SPACEG_TYPE& group, FixedArray<float, 3>& v);

}  // namespace ket
