#include "core/blocks/refinement_groups.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/blocks/module_data.hpp"
#include "core/refinement/lsq_control.hpp"
#include "core/base/services/run_values.hpp"

namespace ket {

int GroupCount = 0;
int GroupMaxAtoms = 0;
int GroupLineCount = 0;

Array<int> GroupAtomCount;
Array<int> GroupDisplacementKind;
Array<int> GroupId;
Array<int> GroupNumber;
Array<float, 2> GroupCentre;
Array<float> GroupB;
Array<float, 2> GroupU;
Array<float> GroupOccupancy;
Array<float> GroupTheta;
Array<float> GroupPhi;
Array<float> GroupPsi;
Array<float, 2> GroupCentreEsd;
Array<float> GroupBEsd;
Array<float, 2> GroupUEsd;
Array<float> GroupOccupancyEsd;
Array<float> GroupThetaEsd;
Array<float> GroupPhiEsd;
Array<float> GroupPsiEsd;
Array<float, 2> GroupShift;
Array<int> GroupSelected;
Array<int, 2> GroupLabelWords;
Array<float, 3> GroupRotationDTheta;
Array<float, 3> GroupRotationDPhi;
Array<float, 3> GroupRotationDPsi;
Array<float, 3> GroupRotation;
Array<float, 3> GroupLocalCoords;
Array<int> GroupOrder;
Array<std::string, 2> GroupAtomNames;
Array<std::string> GroupLabel;
Array<std::string> GroupLines;
Array<int, 2> GroupAtoms;
Array<float, 3> GroupAtomCoords;
Array<std::string> GroupTypeRecord;

namespace {

constexpr BlockMessage kAllocationError{"Group(s) Allocation Error"};
constexpr BlockMessage kReleaseError{"Group(s) DeAllocation Error"};

// Counts: G groups, A atoms of the largest group type, the group-section lines. The label words
// come last: they alone are not cleared.
const BlockMember kMembers[] = {
    {GroupAtomCount, {kCount1}},
    {GroupDisplacementKind, {kCount1}},
    {GroupId, {kCount1}},
    {GroupNumber, {kCount1}},
    {GroupCentre, {3, kCount1}},
    {GroupB, {kCount1}},
    {GroupU, {6, kCount1}},
    {GroupOccupancy, {kCount1}},
    {GroupTheta, {kCount1}},
    {GroupPhi, {kCount1}},
    {GroupPsi, {kCount1}},
    {GroupCentreEsd, {3, kCount1}},
    {GroupBEsd, {kCount1}},
    {GroupUEsd, {6, kCount1}},
    {GroupOccupancyEsd, {kCount1}},
    {GroupThetaEsd, {kCount1}},
    {GroupPhiEsd, {kCount1}},
    {GroupPsiEsd, {kCount1}},
    {GroupShift, {ParameterCodeCount, kCount1}},
    {GroupSelected, {kCount1}},
    {GroupRotationDTheta, {3, 3, kCount1}},
    {GroupRotationDPhi, {3, 3, kCount1}},
    {GroupRotationDPsi, {3, 3, kCount1}},
    {GroupRotation, {3, 3, kCount1}},
    {GroupLocalCoords, {3, kCount2, kCount1}},
    {GroupOrder, {kCount1}},
    {GroupAtomNames, {kCount2, kCount1}},
    {GroupLabel, {kCount1}},
    {GroupLines, {kCount3}},
    {GroupAtoms, {kCount2, kCount1}},
    {GroupAtomCoords, {3, kCount2, kCount1}},
    {GroupTypeRecord, {kCount1}},
    {GroupLabelWords, {4, kCount1}},
};
constexpr auto kClearedMembers = std::size(kMembers) - 1;

}  // namespace

void AllocGroups(int mode) {
  if (mode == kAllocate) {
    const long counts[] = {GroupCount, GroupMaxAtoms, GroupLineCount};
    AllocateKeptMembers(kMembers, counts, kAllocationError);
    ZeroBlockMembers(std::span(kMembers).first(kClearedMembers));
  } else {
    ReleaseGatedMembers(kMembers, kMembers[0], kReleaseError);
  }
}

void GroupRotationMatrix(float theta, float phi, float psi, Matrix3& r, Matrix3& d_theta, Matrix3& d_phi,
                         Matrix3& d_psi) {
  const float t = theta * DegToRad;
  const float f = phi * DegToRad;
  const float p = psi * DegToRad;
  const float st = std::sin(t), ct = std::cos(t);
  const float sf = std::sin(f), cf = std::cos(f);
  const float sp = std::sin(p), cp = std::cos(p);

  r(1, 1) = cf * cp - sp * ct * sf;
  r(1, 2) = sp * ct * cf + sf * cp;
  r(1, 3) = st * sp;
  r(2, 1) = -sp * cf - ct * sf * cp;
  r(2, 2) = ct * cf * cp - sp * sf;
  r(2, 3) = st * cp;
  r(3, 1) = sf * st;
  r(3, 2) = -cf * st;
  r(3, 3) = ct;

  // d/dtheta: only the cos(theta) and sin(theta) factors change.
  d_theta(1, 1) = sp * st * sf;
  d_theta(1, 2) = -sp * st * cf;
  d_theta(1, 3) = ct * sp;
  d_theta(2, 1) = st * sf * cp;
  d_theta(2, 2) = -st * cf * cp;
  d_theta(2, 3) = ct * cp;
  d_theta(3, 1) = sf * ct;
  d_theta(3, 2) = -cf * ct;
  d_theta(3, 3) = -st;

  // d/dphi: the third column does not depend on phi.
  d_phi(1, 1) = -sf * cp - sp * ct * cf;
  d_phi(1, 2) = -sp * ct * sf + cf * cp;
  d_phi(1, 3) = 0.0f;
  d_phi(2, 1) = sp * sf - ct * cf * cp;
  d_phi(2, 2) = -ct * sf * cp - sp * cf;
  d_phi(2, 3) = 0.0f;
  d_phi(3, 1) = cf * st;
  d_phi(3, 2) = sf * st;
  d_phi(3, 3) = 0.0f;

  // d/dpsi: the third row does not depend on psi.
  d_psi(1, 1) = -cf * sp - cp * ct * sf;
  d_psi(1, 2) = cp * ct * cf - sf * sp;
  d_psi(1, 3) = st * cp;
  d_psi(2, 1) = -cp * cf + ct * sf * sp;
  d_psi(2, 2) = -ct * cf * sp - cp * sf;
  d_psi(2, 3) = -st * sp;
  d_psi(3, 1) = 0.0f;
  d_psi(3, 2) = 0.0f;
  d_psi(3, 3) = 0.0f;
}

void GroupAnglesFromRotation(const Matrix3& r, float& theta, float& phi, float& psi) {
  // Row 3 is (s_phi s_theta, -c_phi s_theta, c_theta) and column 3 (s_theta s_psi, s_theta c_psi,
  // c_theta), so with s_theta >= 0 the two-argument arc tangents give phi and psi in the right
  // quadrant without dividing by s_theta. Rounding can push |R33| past 1: clamp it for arccos.
  theta = std::acos(std::clamp(r(3, 3), -1.0f, 1.0f)) * RadToDeg;
  const float s_theta = std::hypot(r(3, 1), r(3, 2));
  if (s_theta > 1.0e-6f) {
    phi = std::atan2(r(3, 1), -r(3, 2)) * RadToDeg;
    psi = std::atan2(r(1, 3), r(2, 3)) * RadToDeg;
  } else {
    // theta = 0 or 180: R11 = cos(phi -+ psi), R12 = sin(phi -+ psi); the sum (or difference) goes
    // into phi.
    phi = std::atan2(r(1, 2), r(1, 1)) * RadToDeg;
    psi = 0.0f;
  }
}

void SetGroupRotation(int g) {
  Matrix3 r, dt, df, dp;
  GroupRotationMatrix(GroupTheta(g), GroupPhi(g), GroupPsi(g), r, dt, df, dp);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      GroupRotation(i, j, g) = r(i, j);
      GroupRotationDTheta(i, j, g) = dt(i, j);
      GroupRotationDPhi(i, j, g) = df(i, j);
      GroupRotationDPsi(i, j, g) = dp(i, j);
    }
  }
}

namespace {
const StartValue kStartValues[] = {GroupCount, GroupMaxAtoms, GroupLineCount};
}  // namespace

void ResetGroups() { ResetBlock({kMembers}, kStartValues); }

}  // namespace ket
