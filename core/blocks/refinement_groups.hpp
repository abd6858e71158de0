// Group(s): the rigid groups of the least-squares refinement. A group is an instance of a group
// type of the structure's group file, refined as one body with a centre, three orientation angles,
// a common displacement parameter and an occupancy. The group set-up fills the block; the
// least-squares cycles update centres, angles, displacements, occupancies, uncertainties, shifts
// and rotation matrices.
#pragma once

#include <string>

#include "core/base/arrays.hpp"

namespace ket {

extern int GroupCount;       // groups (G)
extern int GroupMaxAtoms;    // atoms of the largest group type (A)
extern int GroupLineCount;   // non-blank lines of the group section, the "END" line included

// In allocation order.
extern Array<int> GroupAtomCount;                 // (G)
extern Array<int> GroupDisplacementKind;          // (G): 2 isotropic, 1 anisotropic
extern Array<int> GroupId;                        // (G)
extern Array<int> GroupNumber;                    // (G)
extern Array<float, 2> GroupCentre;               // (3, G)
extern Array<float> GroupB;                       // (G)
extern Array<float, 2> GroupU;                    // (6, G)
extern Array<float> GroupOccupancy;               // (G)
extern Array<float> GroupTheta;                   // (G), degrees
extern Array<float> GroupPhi;                     // (G), degrees
extern Array<float> GroupPsi;                     // (G), degrees
extern Array<float, 2> GroupCentreEsd;            // (3, G)
extern Array<float> GroupBEsd;                    // (G)
extern Array<float, 2> GroupUEsd;                 // (6, G)
extern Array<float> GroupOccupancyEsd;            // (G)
extern Array<float> GroupThetaEsd;                // (G)
extern Array<float> GroupPhiEsd;                  // (G)
extern Array<float> GroupPsiEsd;                  // (G)
extern Array<float, 2> GroupShift;                // (ParameterCodeCount, G)
extern Array<int> GroupSelected;                  // (G)
extern Array<int, 2> GroupLabelWords;             // (4, G): the label as four 4-character words
extern Array<float, 3> GroupRotationDTheta;       // (3, 3, G)
extern Array<float, 3> GroupRotationDPhi;         // (3, 3, G)
extern Array<float, 3> GroupRotationDPsi;         // (3, 3, G)
extern Array<float, 3> GroupRotation;             // (3, 3, G)
extern Array<float, 3> GroupLocalCoords;          // (3, A, G): Cartesian, relative to the centre
extern Array<int> GroupOrder;                     // (G)
extern Array<std::string, 2> GroupAtomNames;      // (A, G): 16 characters
extern Array<std::string> GroupLabel;             // (G): 16 characters
extern Array<std::string> GroupLines;             // (GroupLineCount): 80 characters
extern Array<int, 2> GroupAtoms;                  // (A, G)
extern Array<float, 3> GroupAtomCoords;           // (3, A, G)
extern Array<std::string> GroupTypeRecord;        // (G): 20 characters

// Mode 1 allocates the arrays that are absent and clears all of them except GroupLabelWords (texts
// to empty strings, that is blanks of their width); any other mode releases the block.
void AllocGroups(int mode);
// Every array released and the counts back to their start.
void ResetGroups();

using Matrix3 = FixedArray<float, 3, 3>;

// The group rotation for orientation angles theta, phi, psi (degrees):
//   R = | c_phi c_psi - s_psi c_theta s_phi    s_psi c_theta c_phi + s_phi c_psi   s_theta s_psi |
//       | -s_psi c_phi - c_theta s_phi c_psi   c_theta c_phi c_psi - s_psi s_phi   s_theta c_psi |
//       | s_phi s_theta                        -c_phi s_theta                      c_theta       |
// and its element-wise derivatives with respect to the three angles taken in radians.
void GroupRotationMatrix(float theta, float phi, float psi, Matrix3& r, Matrix3& d_theta, Matrix3& d_phi,
                         Matrix3& d_psi);
// The angles (degrees) of a rotation in that convention: theta in 0..180, phi and psi in
// -180..180. When sin(theta) vanishes only phi + psi (or phi - psi) is defined; psi is then 0,
// so an unrotated group gives 0, 0, 0.
void GroupAnglesFromRotation(const Matrix3& r, float& theta, float& phi, float& psi);
// Fills GroupRotation and its three derivatives of group g from GroupTheta/Phi/Psi(g).
void SetGroupRotation(int g);

}  // namespace ket
