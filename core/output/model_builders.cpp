#include "core/output/model_builders.hpp"

namespace ket {

std::string ModelBuildersMtzName;

}  // namespace ket
