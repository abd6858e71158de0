#include "core/data/normalisation/index_classes.hpp"

#include "core/data/space_group_search/space_group_search_tables.hpp"

namespace ket {

namespace {

// The first class of the ordered list whose pattern holds.
int IndexClass(int h, int k, int l) {
  if (h == 0 && k == 0 && l != 0) return 1;
  if (h == 0 && l != 0) {
    if (k == l) return 11;
    if (k == -l) return 12;
    return 6;
  }
  if (k == 0 && h != 0) {
    if (l == 0) return 3;
    if (h == l) return 9;
    if (h == -l) return 10;
    return 5;
  }
  if (l == 0 && k != 0) {
    if (h == 0) return 2;
    if (h == k) return 7;
    if (h == -k) return 8;
    if (k == -2 * h) return 13;
    if (h == -2 * k) return 14;
    return 4;
  }
  if (k == h && l == h) return 15;
  if (k == -h && l == -h) return 16;
  if (k == -h && l == h) return 17;
  if (k == h && l == -h) return 18;
  if (l == k) return 19;
  if (l == -k) return 20;
  if (l == h) return 21;
  if (l == -h) return 22;
  if (k == h) return 23;
  if (k == -h) return 24;
  if (k == -2 * h) return 25;
  if (h == -2 * k) return 26;
  return 27;
}

}  // namespace

float LookupReflectionClassValue(int h, int k, int l, int c, int r, int& index_class) {
  index_class = IndexClass(h, k, l);
  if (c == 0) c = kClassTableColumns;
  if (c < 1 || c > kClassTableColumns || r < 1 || r > kClassTableRows) return 1.0f;
  return ReflectionClassTable(c, r, index_class);
}

}  // namespace ket
