#include "core/output/model_builders.hpp"

#include "core/base/run_state_reset.hpp"

namespace ket {

std::string ModelBuildersMtzName;

namespace {
const StartValue kStartValues[] = {ModelBuildersMtzName};
}  // namespace

void ResetModelBuilders() { RestoreStartValues(kStartValues); }

}  // namespace ket
