// Atomi: the working atom list, the atoms (or map peaks) of the model the core is working on.
// Entries 1..WorkingAtomCount of every per-atom array describe the same atoms in the same order;
// the atom number is the last index of the two- and three-dimensional arrays (AtomSite(k, i) is
// value k of atom i). Besides the model it holds the bond lists, the previous list of a Fourier
// step, the best-model copy and its saved copy, the geometry and plane item lists and per-atom
// work arrays of several procedures. Users read and write the arrays directly; AllocAtomi sizes,
// allocates, resets and releases them.
//
// A bond list has 3 BondCapacity + 1 entries: entry 1 the count n, bond k in entries 3k - 1, 3k,
// 3k + 1 (first atom, second atom, code). A count of -9999 is a marker, never a list length.
// Species code: species number x 10000 + serial within the species; the species is
// |code| / 10000, so a negative code still names it; 0 means no species.
#pragma once

#include <string>

#include "core/base/arrays.hpp"
#include "core/blocks/atom_basic.hpp"  // kAtomLabelLength

namespace ket {

// Atoms in the working list. Set to 0 by a release.
extern int WorkingAtomCount;
// Per-atom extent (the last extent of every per-atom array); 0 while the block is released.
extern int AtomCapacity;
// Bonds a bond list can hold.
extern int BondCapacity;
// Atoms of the best-model copy.
extern int BestAtomCount;

// Points of the display arrays (Molcom) and entries of AtomSpeciesIndex below which no list is
// sized; a larger working list raises both to its capacity.
constexpr int kMolcomMinCapacity = 30000;
// Extent of the display arrays and of AtomSpeciesIndex.
extern int MolcomCapacity;

// The arrays, in allocation order (N = AtomCapacity, L = 3 x BondCapacity).
extern Array<float, 2> AtomSite;          // (5, N): x, y, z; weight or height; site occupancy
extern Array<float, 2> AtomSiteEsd;       // (3, N)
extern Array<int> AtomSpeciesCode;        // species code
extern Array<int> AtomAtomicNumber;       // Z of the atom's species
extern Array<int> AtomSerial;             // serial within the species, written in the label
extern Array<float> AtomBiso;             // B
extern Array<float> AtomBisoEsd;
extern Array<int> AtomMark;               // mark of the Fourier and peak-interpretation routines
extern Array<float, 2> AtomAniso;         // (6, N): b11 b12 b13 b22 b23 b33
extern Array<float, 2> SiteComponentCode;  // (4, N): 10 x species index + partial occupancy
extern Array<float, 2> AtomAnisoEsd;      // (6, N)
extern Array<int> AtomDrawValue;          // drawing code from the species
extern Array<int> AtomBondList;           // L + 1: bonds of the working model
extern Array<int> NewBondList;            // L + 1: list being built by the connectivity
extern Array<int> BestBondList;           // L + 1: bonds of the best-model copy
extern Array<int> SavedBestBondList;      // L + 1: bonds of the saved best model
extern Array<int> FourierBondList;        // L + 1: kept by the Fourier peak search
extern Array<int> DisplayBondList;        // L: bonds of the displayed model with line codes
extern Array<int> PreviousBondList;       // L + 1: copy kept by the peak interpretation
extern Array<int> HybridisationClass;
extern Array<int> AtomLsqBlock;
extern Array<int> AtomLsqParam;
extern Array<int> AtomSelection;          // 1 for atoms selected by atom-range instructions
extern Array<int> GeometryIndex;
extern Array<int> AtomHybridisation;      // tens digit hybridisation, units a second value
extern Array<int> ParentAtom;             // for a hydrogen, the atom carrying it; 0 none
extern Array<int> SiteComponentCount;     // components of a shared site (at most 4); 0 ordinary
extern Array<std::string> AtomLabelText;  // 16 characters
extern Array<float, 2> PreviousAtomSite;  // (5, N): the previous list
extern Array<int> PreviousSpeciesCode;
extern Array<float> PreviousBiso;
extern Array<std::string> PreviousAtomLabel;
extern Array<float, 2> BestAtomSite;      // (5, N): the best-model copy
extern Array<int> BestSpeciesCode;
extern Array<int> BestSerial;
extern Array<float> BestBiso;
extern Array<std::string> BestAtomLabel;
extern Array<float, 2> SavedBestAtomSite;  // (5, N): the saved best model
extern Array<int> SavedBestSpeciesCode;
extern Array<int> SavedBestSerial;
extern Array<float> SavedBestBiso;
extern Array<std::string> SavedBestAtomLabel;
extern Array<float> AtomOccupancyEsd;
extern Array<float, 2> SiteComponentEsd;  // (4, N)
extern Array<float> TrialRefineWork;
extern Array<int> SavedSpeciesCode;       // copy of AtomSpeciesCode kept during trials
extern Array<float> ListMergeValue;
extern Array<float> FourierSavedBiso;
extern Array<float> PeakAtomMatch;        // old atom matched by each new peak
extern Array<float> AtomWorkValue;
extern Array<int> AtomSpeciesRank;        // species count + 1 - species; 0 without species
extern Array<int> NeighbourWalkMark;
extern Array<int> AtomDisplayState;
extern Array<int> AtomDisplayFlag;
extern Array<int> AtomAdpKind;            // 2 isotropic, 1 anisotropic
extern Array<float, 3> EllipsoidAxes;     // (3, 3, N)
extern Array<float, 2> EllipsoidLengths;  // (3, N)
extern Array<float, 3> EllipsoidMatrix;   // (3, 3, N)
extern Array<float, 2> MapPeakList;       // (5, N): peaks of the map window
extern Array<float> AtomOccupancy;        // chemical occupancy
extern Array<int> AtomSpeciesIndex;       // MolcomCapacity: species number of each atom and point
extern Array<std::string> GeometryAtomLabel;
extern Array<float> GeometryAtomWork;
extern Array<float, 2> GeometryAtomSite;  // (5, N)
extern Array<float, 2> GeometryAtomEsd;   // (3, N)
extern Array<int> GeometryAtomSource;
extern Array<float> ModelAtomWork;
extern Array<std::string> PlaneItemLabel;
extern Array<float> PlaneItemWeight;
extern Array<float, 2> PlaneItemSite;     // (5, N)
extern Array<float, 2> PlaneItemEsd;      // (3, N)
extern Array<int> PlaneItemSource;
// Only while GridSpacingMode is 0 at allocation.
extern Array<float, 2> DlsqWork1, DlsqWork2, DlsqWork3, DlsqWork4, DlsqWork5;  // (5, N)
// Only for neutron data (RadiationKind 1) at allocation.
extern Array<float, 2> NeutronAtomSite;   // (5, N)

// Capacity estimates. From the cell content (modes 0 and 1): 1.5 x atoms per asymmetric unit
// plus the hydrogens of species 1; from the present list (modes below 0): 1.5 x (count + twice
// the C, N and O atoms of the cell below 3000 atoms). AtomCapacity = 3v + 60 for structure types
// 1-3, v + 20 above (v the estimate rounded half away from zero); BondCapacity = 9 AtomCapacity,
// but 9800 when that is not above 9800 or when GridSpacingMode is 1.
int EstimateAtomCapacity(int mode);
int BondCapacityFor(int atom_capacity, int grid_spacing_mode);

// Mode 2 or above releases the block (and the display arrays). Modes 0 and 1 allocate with the
// capacity estimated from the cell content, modes below 0 from WorkingAtomCount. An allocating
// call on an existing block grows it when the new capacity exceeds the present extent, keeping
// what every array holds, and never shrinks it. Every allocating call then writes the starting
// values over entries 1..AtomCapacity (which clears the working model; WorkingAtomCount is left
// alone) and empties the best-model copy when it allocated or grew. The first allocation also
// creates the display arrays, the stored-model block and the per-model bond storage. Failure
// writes "Atomi Allocation Error" or "Atomi DeAllocation Error" and stops the run.
void AllocAtomi(int mode);
// Every array of the block released and the counts back to their start, without the hand-over
// to the window that a release makes.
void ResetAtomi();
// The allocation pass for the bond-list length L: allocates the arrays that are absent and grows
// those shorter than the capacity.
void AllocAtomiArrays(int bond_length, int grid_spacing_mode, int radiation_kind);

// Makes room for count atoms and sets WorkingAtomCount to count: when the list cannot hold them
// it is allocated with a capacity estimated from count (mode -1), which clears the working model
// for the caller to fill.
void EnsureAtomCapacity(int count);

}  // namespace ket
