#include "core/model/crystal_data.hpp"

namespace ket {

Matrix33 CurrentMetricTensor;

}  // namespace ket
