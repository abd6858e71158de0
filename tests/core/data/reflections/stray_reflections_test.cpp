#include "core/data/reflections/stray_reflections.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ket {
namespace {

// rho of the lattice points of a cubic cell of edge 1 inside the sphere of radius r, h^2 + k^2 + l^2
// (up to the constant 1/4), in the order of a reflection file sorted by index.
std::vector<float> Sphere(int r) {
  std::vector<float> rho;
  for (int h = -r; h <= r; ++h)
    for (int k = -r; k <= r; ++k)
      for (int l = -r; l <= r; ++l) {
        const int s = h * h + k * k + l * l;
        if (s > 0 && s <= r * r) rho.push_back(static_cast<float>(s));
      }
  return rho;
}

std::vector<float> Row(int n) {
  std::vector<float> rho;
  for (int h = 1; h <= n; ++h) rho.push_back(static_cast<float>(h * h));
  return rho;
}

std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The data's reach is four times their median 1/d, sixteen times in rho; what lies beyond is
// reported in read order.
TEST(FindStrayReflections, BeyondFourTimesTheMedianOneOverD) {
  const std::vector<float> sphere = Sphere(6);
  struct Case {
    std::string name;
    std::vector<float> rho;
    std::vector<std::size_t> stray;
  };
  const Case cases[] = {
      {"no reflection", {}, {}},
      {"one reflection is the data", {1.0e6f}, {}},
      {"of two, the farther at exactly four times the nearer", {1.0f, 16.0f}, {}},
      {"of two, the farther just beyond", {16.5f, 1.0f}, {0}},
      {"a full sphere", sphere, {}},
      {"a row, which reaches twice its median", Row(20), {}},
      {"a sphere with two misread lines", Join(Join({1.0e4f}, sphere), {2.5e5f}), {0, sphere.size() + 1}},
      {"half of the data far out: nothing stands out", {1.0f, 100.0f, 100.0f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TakenReflection> taken;
    for (std::size_t i = 0; i < c.rho.size(); ++i) taken.push_back({c.rho[i], static_cast<int>(i) + 1});
    EXPECT_EQ(FindStrayReflections(taken).stray, c.stray);
  }
}

TEST(FindStrayReflections, TheLowerMedianIsReported) {
  const std::vector<TakenReflection> taken = {{9.0f, 1}, {1.0f, 2}, {400.0f, 3}, {4.0f, 4}};
  const STRAY_REFLECTIONS_TYPE found = FindStrayReflections(taken);
  EXPECT_FLOAT_EQ(found.median_rho, 4.0f);
  EXPECT_EQ(found.stray, std::vector<std::size_t>{2});
}

}  // namespace
}  // namespace ket
