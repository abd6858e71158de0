// Test helper: a one-dimensional array from 1 holding the values as written.
#pragma once

#include <initializer_list>

#include "core/base/arrays.hpp"

namespace ket {

template <class T>
Array<T> ArrayOf(std::initializer_list<T> values) {
  Array<T> a(static_cast<long>(values.size()));
  long i = 1;
  for (const T& v : values) a(i++) = v;
  return a;
}

}  // namespace ket
