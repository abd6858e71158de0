#include "core/refinement/model_import.hpp"

#include "core/base/services/bridge.hpp"
#include "core/base/services/directive_values.hpp"
#include "core/base/text/text.hpp"

namespace ket {

void ImportModelFile(int& status) {
  const std::string name = TrimmedText(CoordinatesFile);
  if (name.empty()) return;
  int answer = 0;
  ShowErrorBox("Error", "The model of " + name + " (%coordinates) cannot be read: model import is not available in this build",
               message_kind::kError, answer);
  status = -1;
}

}  // namespace ket
