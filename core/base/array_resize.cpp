#include "core/base/array_resize.hpp"

#include "core/base/services/bridge.hpp"

namespace ket {

namespace detail {
void ResizeAllocationFailed() { FatalStop("Allocation error: out of memory"); }
}  // namespace detail

void ResizeArray4(Array<int>& a, int n, bool keep) { detail::ResizeWithRule(a, n, keep, true, 0); }

void ResizeArray8(Array<double>& a, int n, bool keep) { detail::ResizeWithRule(a, n, keep, true, 0.0); }

void ResizeArray4B(Array<float>& a, int n, bool keep) { detail::ResizeWithRule(a, n, keep, true, 0.0f); }

void ResizeCharArray(Array<std::string>& a, int n, std::optional<bool> keep, int L) {
  const std::size_t length = static_cast<std::size_t>(std::max(L, 0));
  // Kept texts are read with the element length L as well.
  detail::ResizeWithRule(a, n, keep.value_or(true), true, std::string(length, ' '), [length](std::string&& text) {
    text.resize(length, ' ');
    return std::move(text);
  });
}

void ResizeArrayPair(Array<float>& a, Array<float>& b, int n, bool keep) {
  ResizeArray4B(a, n, keep);
  ResizeArray4B(b, n, keep);
}

int RealArrayCount(const Array<float>& a) { return a.allocated() ? static_cast<int>(a.size()) : 0; }

int TextArrayCount(const Array<std::string>& a) { return a.allocated() ? static_cast<int>(a.size()) : 0; }

}  // namespace ket
