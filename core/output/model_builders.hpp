// Run-wide input of the outside model-building programs.
#pragma once

#include <string>

namespace ket {

// The MTZ file that the model-building drivers read (256 characters).
extern std::string ModelBuildersMtzName;

// ModelBuildersMtzName back to its definition.
void ResetModelBuilders();

}  // namespace ket
