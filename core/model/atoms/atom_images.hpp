// Symmetry images of atoms. An atom of an expanded model (the viewer's packed model, the contact
// and polyhedron searches) is an image of a base atom under a space-group operator k and a
// lattice translation t; its ImageTriplet says which, and the pair (k, t) is packed into one
// integer, the symmetry code 1000 k + 100 (t1 + 5) + 10 (t2 + 5) + (t3 + 5). The three low
// digits hold the translation, so each component must lie in -5..+4: 555 is no translation and
// 1555 the identity.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/base/arrays.hpp"

namespace ket {

struct ImageTriplet {
  std::int32_t src = 0;      // source atom in the base model
  std::int32_t op = 0;       // operator number k, 1 = identity
  std::int32_t symcode = 0;  // packed operator and lattice translation

  friend bool operator==(const ImageTriplet&, const ImageTriplet&) = default;
};

// One entry per atom of an expanded model, entry i describing atom i; lower bound 1.
using ImageList = Array<ImageTriplet, 1>;
using LatticeShift = std::array<int, 3>;

constexpr int kIdentitySymCode = 1555;
constexpr int kMinSymCodeShift = -5;
constexpr int kMaxSymCodeShift = 4;

// The code of operator k with translation t; none when a component of t lies outside -5..+4,
// where it would carry into the neighbouring digit and name another image.
std::optional<int> PackSymOpCode(int k, const LatticeShift& t);
LatticeShift SymCodeTranslation(int code);
// Axis by axis the smallest and largest translation component among the codes (at least one).
void SymCodeTranslationRange(std::span<const int> codes, LatticeShift& tmin, LatticeShift& tmax);

// True when the list has an entry with the image's src and symcode (the code holds the operator).
bool HasImage(const ImageTriplet& image, const ImageList& list);
int ImageCount(const ImageList& list);

// n = 0 frees the list; keep (default true) keeps the leading entries, and an allocated list of
// n entries is then left alone; new entries are zero.
void ResizePointArrayKeep(ImageList& list, int n, std::optional<bool> keep = std::nullopt);
// The identity list of an unexpanded model of n atoms: entry i = (i, 1, 1555); n = 0 frees it.
void ResetImageList(ImageList& list, int n);

}  // namespace ket
