#include "gui/class_colours.hpp"

namespace ket {

namespace {

using Rgb255 = std::array<int, 3>;

// Elements 1 (H) to 111 (Rg), red, green and blue in 0 to 255.
constexpr std::array<Rgb255, kBuiltInElements> kElementColours{{
    {217, 217, 255}, {217, 255, 255}, {204, 128, 255}, {194, 255, 0}, {255, 181, 181}, {144, 144, 144},
    {48, 80, 248}, {255, 13, 13}, {144, 224, 80}, {179, 227, 245}, {171, 92, 242}, {138, 255, 0},
    {191, 166, 166}, {240, 200, 160}, {255, 128, 0}, {255, 255, 48}, {31, 240, 31}, {128, 209, 227},
    {143, 64, 212}, {61, 255, 0}, {230, 230, 230}, {191, 194, 199}, {166, 166, 171}, {138, 153, 199},
    {156, 122, 199}, {224, 102, 51}, {240, 144, 160}, {80, 208, 80}, {200, 128, 51}, {125, 128, 176},
    {194, 143, 143}, {102, 143, 143}, {189, 128, 227}, {255, 161, 0}, {166, 41, 41}, {92, 184, 209},
    {112, 46, 176}, {0, 255, 0}, {148, 255, 255}, {148, 224, 224}, {115, 194, 201}, {84, 181, 181},
    {59, 158, 158}, {36, 143, 143}, {10, 125, 140}, {0, 105, 133}, {192, 192, 192}, {255, 217, 143},
    {166, 117, 115}, {102, 128, 128}, {158, 99, 181}, {212, 122, 0}, {148, 0, 148}, {66, 158, 176},
    {87, 23, 143}, {0, 201, 0}, {112, 212, 255}, {255, 255, 199}, {217, 255, 199}, {199, 255, 199},
    {163, 255, 199}, {143, 255, 199}, {97, 255, 199}, {69, 255, 199}, {48, 255, 199}, {31, 255, 199},
    {0, 255, 156}, {0, 230, 117}, {0, 212, 82}, {0, 191, 56}, {0, 171, 36}, {77, 194, 255},
    {77, 166, 255}, {33, 148, 214}, {38, 125, 171}, {38, 102, 150}, {23, 84, 135}, {208, 208, 224},
    {255, 209, 35}, {184, 184, 208}, {166, 84, 77}, {87, 89, 97}, {158, 79, 181}, {171, 92, 0},
    {117, 79, 69}, {66, 130, 150}, {66, 0, 102}, {0, 125, 0}, {112, 171, 250}, {0, 186, 255},
    {0, 161, 255}, {0, 143, 255}, {0, 128, 255}, {0, 107, 255}, {84, 92, 242}, {120, 92, 227},
    {138, 79, 227}, {161, 54, 212}, {179, 31, 212}, {179, 31, 186}, {179, 13, 166}, {189, 13, 135},
    {199, 0, 102}, {204, 0, 89}, {209, 0, 79}, {217, 0, 69}, {224, 0, 56}, {230, 0, 46}, {235, 0, 38},
    {238, 0, 35}, {250, 0, 40}
}};

// Amino-acid classes 1 to 21 and nucleotide classes 22 and 23 in 0 to 255; classes 24 to 26 are
// given directly in 0 to 1 below.
constexpr std::array<Rgb255, 23> kResidueColours{{
    {255, 0, 0},     {0, 0, 255},   {0, 255, 0},     {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
    {255, 192, 192}, {0, 192, 192}, {166, 0, 166},   {51, 127, 255},  {255, 127, 0},   {0, 153, 0},
    {0, 0, 180},     {180, 0, 0},   {89, 204, 255},  {204, 204, 204}, {190, 160, 110}, {255, 140, 255},
    {255, 112, 66},  {130, 130, 210}, {0, 0, 180},   {255, 255, 0},   {238, 166, 18}}};

constexpr std::array<Colour, 3> kLastNucleotideColours{
    {{0.75f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.75f, 0.0f, 1.0f}, {0.0f, 0.75f, 0.0f, 1.0f}}};

constexpr std::array<Rgb255, 26> kChainColours{{
    {192, 208, 255}, {176, 255, 176}, {255, 192, 200}, {255, 255, 128}, {255, 192, 255}, {176, 240, 240},
    {255, 208, 112}, {240, 128, 128}, {245, 222, 179}, {0, 191, 255},   {205, 92, 92},   {102, 205, 170},
    {154, 205, 50},  {238, 130, 238}, {0, 206, 209},   {0, 255, 127},   {60, 179, 113},  {0, 0, 139},
    {189, 183, 107}, {0, 100, 0},     {128, 0, 0},     {128, 128, 0},   {128, 0, 128},   {0, 128, 128},
    {184, 134, 11},  {178, 34, 34}}};

constexpr std::array<Rgb255, 5> kSecondaryStructureColours{
    {{255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {0, 255, 0}, {255, 105, 180}}};

constexpr Colour kOwnClassColour{0.0f, 0.8f, 0.8f, 1.0f};

Colour FromRgb255(const Rgb255& rgb) {
  return {static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
          static_cast<float>(rgb[2]) / 255.0f, 1.0f};
}

}  // namespace

Colour element_color(int index) {
  if (index < 0 || index >= kBuiltInElements) return {};
  return FromRgb255(kElementColours[static_cast<std::size_t>(index)]);
}

Colour amino_acid_color(int residue_class) {
  if (residue_class < 1 || residue_class > 21) return {};
  return FromRgb255(kResidueColours[static_cast<std::size_t>(residue_class - 1)]);
}

Colour nucleotide_color(int residue_class) {
  if (residue_class < 22 || residue_class > 26) return {};
  if (residue_class <= 23) return FromRgb255(kResidueColours[static_cast<std::size_t>(residue_class - 1)]);
  return kLastNucleotideColours[static_cast<std::size_t>(residue_class - 24)];
}

Colour chain_color(int chain) {
  if (chain < 0 || chain >= static_cast<int>(kChainColours.size())) return {};
  return FromRgb255(kChainColours[static_cast<std::size_t>(chain)]);
}

Colour secondary_structure_color(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kSecondaryStructureColours.size())) return {};
  return FromRgb255(kSecondaryStructureColours[static_cast<std::size_t>(kind)]);
}

Colour default_class_color(int drawable_class) {
  if (drawable_class < 0) return {};
  if (drawable_class < kElementSlots) return element_color(drawable_class);
  if (drawable_class <= 320) return amino_acid_color(drawable_class - 299);
  if (drawable_class <= 346) return chain_color(drawable_class - 321);
  if (drawable_class <= 351) return nucleotide_color(drawable_class - 325);
  if (drawable_class <= 356) return secondary_structure_color(drawable_class - 352);
  if (drawable_class == 357) return kOwnClassColour;
  return {};
}

}  // namespace ket
