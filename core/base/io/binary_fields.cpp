#include "core/base/io/binary_fields.hpp"

#include <bit>

namespace ket {

void PutInt32LE(unsigned char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

void PutFloatLE(unsigned char* p, float v) { PutInt32LE(p, std::bit_cast<std::int32_t>(v)); }

void PutTextField(unsigned char* p, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
}

std::int32_t GetInt32LE(const unsigned char* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

float GetFloatLE(const unsigned char* p) { return std::bit_cast<float>(GetInt32LE(p)); }

std::string GetTextField(const unsigned char* p, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(p), width);
}

}  // namespace ket
