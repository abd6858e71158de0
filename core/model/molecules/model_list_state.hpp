// The state the model-list operations keep between calls, apart from the lists themselves (their
// owners hold those).
#pragma once

namespace ket {

// Position found by the last GetBestModel.
extern int BestModelIndex;

// BestModelIndex back to its start.
void ResetModelLists();

}  // namespace ket
