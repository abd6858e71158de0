#include "core/model/geometry/metric_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/model/geometry/geometry_job_data.hpp"
#include "tests/core/model/published_model.hpp"
#include "tests/core/model/geometry/metric_esd_reference.hpp"

namespace ket {
namespace {

using test::kSh2185Angles;
using test::kSh2185Distances;

struct Site {
  Vec3 xyz;
  Vec3 esd;
};

std::map<std::string, Site> SitesByLabel(const test::PublishedModel& model) {
  std::map<std::string, Site> sites;
  for (long k = 1; k <= model.atoms.size(); ++k) {
    const ATOM_TYPE& atom = model.atoms(k);
    std::string label = atom.label.substr(0, atom.label.find(' '));
    sites[label] = Site{{atom.xyz[0], atom.xyz[1], atom.xyz[2]}, {atom.sxyz[0], atom.sxyz[1], atom.sxyz[2]}};
  }
  return sites;
}

// In sh2185's orthogonal cell the variance model without cell-angle terms is the full first-order
// propagation, so the lengths, angles and e.s.d.s must agree with an independent propagation.
TEST(MetricGeometry, Sh2185BondsAndAnglesAgreeWithFirstOrderPropagation) {
  const test::PublishedModel model = test::ReadPublishedModel("sh2185_p212121");
  ASSERT_GT(model.atoms.size(), 0);
  const Matrix33 g = MetricTensor(model.cell);
  const auto sites = SitesByLabel(model);
  for (const auto& ref : kSh2185Distances) {
    SCOPED_TRACE(std::string(ref.a) + "-" + ref.b);
    const Site& p1 = sites.at(ref.a);
    const Site& p2 = sites.at(ref.b);
    float d = 0.0f;
    float su = 0.0f;
    MetricDistance(g, p1.xyz, p2.xyz, d);
    MetricDistanceEsd(g, p1.xyz, p2.xyz, p1.esd, p2.esd, su);
    EXPECT_NEAR(d, ref.distance, 2e-5);
    EXPECT_NEAR(su, ref.esd, 2e-5);
  }
  for (const auto& ref : kSh2185Angles) {
    SCOPED_TRACE(std::string(ref.a) + "-" + ref.vertex + "-" + ref.b);
    const Site& p2 = sites.at(ref.a);
    const Site& v = sites.at(ref.vertex);
    const Site& p3 = sites.at(ref.b);
    float angle = 0.0f;
    float su = 0.0f;
    MetricAngle(g, v.xyz, p2.xyz, p3.xyz, angle);
    MetricAngleEsd(g, v.xyz, p2.xyz, p3.xyz, v.esd, p2.esd, p3.esd, angle, su);
    EXPECT_NEAR(angle * kGeometryDegreesPerRadian, ref.angle, 2e-3);
    EXPECT_NEAR(su * kGeometryDegreesPerRadian, ref.esd, 2e-3);
  }
}

TEST(MetricGeometry, DegenerateCases) {
  const std::array<float, 6> cell = {5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 110.0f};
  const Matrix33 g = MetricTensor(cell);
  const Vec3 origin = {0.1f, 0.2f, 0.3f};
  const Vec3 zero = {0.0f, 0.0f, 0.0f};
  float value = -1.0f;
  MetricDistance(g, origin, origin, value);
  EXPECT_EQ(value, 0.0f);
  MetricDistance(g, Vec3{1.1f, 0.2f, 0.3f}, origin, value);
  EXPECT_NEAR(value, 5.0f, 1e-5f);
  // Collinear points: the cosine is clamped, so the angle is exactly pi or 0, never NaN.
  MetricAngle(g, Vec3{0.2f, 0.4f, 0.6f}, Vec3{0.1f, 0.2f, 0.3f}, Vec3{0.3f, 0.6f, 0.9f}, value);
  EXPECT_NEAR(value, 3.14159274f, 1e-6f);
  MetricAngle(g, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.1f, 0.2f, 0.3f}, Vec3{0.3f, 0.6f, 0.9f}, value);
  EXPECT_NEAR(value, 0.0f, 1e-3f);
  EXPECT_FALSE(std::isnan(value));
  // No s.u.s, an absurd variance, a zero arm: no e.s.d. at all.
  MetricDistanceEsd(g, origin, Vec3{0.4f, 0.2f, 0.3f}, zero, zero, value);
  EXPECT_EQ(value, 0.0f);
  MetricDistanceEsd(g, origin, Vec3{0.4f, 0.2f, 0.3f}, Vec3{10.0f, 0.0f, 0.0f}, zero, value);
  EXPECT_EQ(value, 0.0f);
  MetricDistanceEsd(g, origin, origin, Vec3{0.01f, 0.01f, 0.01f}, zero, value);
  EXPECT_EQ(value, 0.0f);
  // A precise structure's s.u. below 0.001 A is kept: 0.0001 of a 5 A edge along the bond.
  MetricDistanceEsd(g, origin, Vec3{0.4f, 0.2f, 0.3f}, Vec3{0.0001f, 0.0f, 0.0f}, zero, value);
  EXPECT_NEAR(value, 0.0005f, 1e-6f);
  const Vec3 su = {0.001f, 0.001f, 0.001f};
  MetricAngleEsd(g, origin, origin, Vec3{0.4f, 0.2f, 0.3f}, su, su, su, 1.0f, value);
  EXPECT_EQ(value, 0.0f);
  MetricAngleEsd(g, origin, Vec3{0.4f, 0.2f, 0.3f}, Vec3{0.7f, 0.2f, 0.3f}, su, su, su, 0.0f, value);
  EXPECT_EQ(value, 0.0f);
  float product = 0.0f;
  MetricScalarProduct(g, Vec3{1.0f, 0.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f}, product);
  EXPECT_NEAR(product, 5.0f * 6.0f * std::cos(110.0f * 0.017453294f), 1e-4f);
}

}  // namespace
}  // namespace ket
