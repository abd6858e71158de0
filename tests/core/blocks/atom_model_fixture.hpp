// A fixture for the tests of the working atom list, the picture, the stored models and the
// routines that move models between them.
#pragma once

#include <gtest/gtest.h>

#include "core/blocks/atomi.hpp"
#include "core/blocks/best_model.hpp"
#include "core/blocks/kanu_model.hpp"
#include "core/blocks/loaded_data.hpp"
#include "core/blocks/model_blocks.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/molcom.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/space_group_setup.hpp"
#include "core/crystal/species_tables.hpp"
#include "core/maps/grid_choice.hpp"
#include "core/refinement/diagonal_lsq_state.hpp"
#include "core/refinement/lsq_control.hpp"
#include "core/output/display_model.hpp"
#include "core/phasing/direct/phase_job_state.hpp"
#include "core/base/services/shared_records.hpp"

namespace ket::testing_support {

class AtomModelTest : public ::testing::Test {
 protected:
  // A working list sized for count atoms (structure type 4: capacity 1.5 count + 20).
  static void AllocateForAtoms(int count) {
    StructureType = 4;
    WorkingAtomCount = count;
    int mode = -1;
    AllocAtomi(mode);
  }

  // Gives atom i of the working list values that differ from atom to atom in every field the
  // stored-model slots carry.
  static void FillWorkingAtom(int i) {
    const float f = static_cast<float>(i);
    for (int k = 1; k <= 5; ++k) AtomSite(k, i) = 0.01f * f + 0.1f * k;
    AtomSpeciesCode(i) = 20000 + i;
    AtomBiso(i) = 2.0f + f;
    AtomLabelText(i) = "C" + std::to_string(i);
    AtomSerial(i) = i;
    PointStyle(i) = 3;
    AtomAdpKind(i) = 1;
    for (int k = 1; k <= 6; ++k) {
      AtomAniso(k, i) = 0.001f * (k + i);
      AtomAnisoEsd(k, i) = 0.0001f * k;
    }
    SiteComponentCount(i) = i % 2;
    for (int k = 1; k <= 4; ++k) {
      SiteComponentCode(k, i) = 10.0f * k + 0.5f;
      SiteComponentEsd(k, i) = 0.02f * k;
    }
    for (int k = 1; k <= 3; ++k) AtomSiteEsd(k, i) = 0.001f * k;
    AtomOccupancyEsd(i) = 0.03f;
    AtomBisoEsd(i) = 0.04f * f;
    ParentAtom(i) = i - 1;
  }
};

}  // namespace ket::testing_support
