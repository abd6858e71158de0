// Fields of binary records, little-endian whatever the host: 4-byte integers, IEEE single reals
// and blank-padded texts, placed at a byte offset of a record buffer. Records are built field by
// field with these, never by copying an in-memory struct, so the files read the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ket {

void PutInt32LE(unsigned char* p, std::int32_t v);
void PutFloatLE(unsigned char* p, float v);
// width bytes: the text cut or padded with blanks.
void PutTextField(unsigned char* p, std::string_view text, std::size_t width);
std::int32_t GetInt32LE(const unsigned char* p);
float GetFloatLE(const unsigned char* p);
// The width bytes as they stand (trailing blanks kept).
std::string GetTextField(const unsigned char* p, std::size_t width);

}  // namespace ket
