#include "core/base/run_state_reset.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/base/io/io_units.hpp"
#include "core/base/numerics/random_stats.hpp"
#include "core/base/services/shared_records.hpp"
#include "core/base/services/window_services.hpp"
#include "core/blocks/atomi.hpp"
#include "core/blocks/module_data.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/data/reflections/data_directives.hpp"
#include "core/run/dispatcher.hpp"
#include "core/run/run_state_init.hpp"

namespace ket {
namespace {

// What runs and tests leave behind, one change per kind of state, and how to see that it is gone.
// The test starts from the reset state (the test main resets before every test), so "gone" is
// "as it was when the test began".
struct Leftover {
  const char* what;
  std::function<void()> leave;
  std::function<bool()> gone;
};

void NoJob(int& /*status*/, int& /*done*/) {}

TEST(ResetRunState, UndoesWhatRunsAndTestsLeaveBehind) {
  const float first_random = RandomUniform();
  const int output_unit = OutputUnit;
  const float wavelength = Wavelength;
  const int pack_multiplier = PackMultiplierH;
  const JobEntry data_job = JobTableEntry(1);
  const int display_mode = GuiControl.display_mode;
  WindowServices drawing = HeadlessWindowServices();
  const std::array<Leftover, 10> leftovers{{
      {"a reflection list",
       [] {
         nreflDim = 10;
         AllocRiflessi(kAllocate);
       },
       [] { return !MillerIndices.allocated() && nreflDim == 0; }},
      {"an atom list handed to the window", [] { EnsureAtomCapacity(5); },
       [] { return !AtomSite.allocated() && WorkingAtomCount == 0 && core_site_components == nullptr; }},
      {"the start-up tables", [] { InitRunState(); },
       [] { return !RunWorkArray.allocated() && SineTable(91) == 0.0f; }},
      {"a run parameter", [] { PackMultiplierH = 3; }, [&] { return PackMultiplierH == pack_multiplier; }},
      {"a data directive", [] { Wavelength = 1.5418f; }, [&] { return Wavelength == wavelength; }},
      {"a shared record", [] { GuiControl.display_mode = 5; }, [&] { return GuiControl.display_mode == display_mode; }},
      {"an open unit and the listing on it",
       [] {
         UnitOpenSpec scratch;
         scratch.status = "scratch";
         ASSERT_EQ(UnitOpen(71, "", scratch), iostat::kOk);
         OutputUnit = 71;
       },
       [&] { return !UnitIsOpen(71) && OutputUnit == output_unit; }},
      {"a window's services", [&] { InstallWindowServices(&drawing); },
       [] { return &ActiveWindowServices() == &HeadlessWindowServices(); }},
      {"a replaced job",
       [] {
         ReplaceJobEntry(1, {JobKind::kReal, NoJob});
       },
       [&] { return JobTableEntry(1).kind == data_job.kind && JobTableEntry(1).run == data_job.run; }},
      {"a simulated allocation failure", [] { SimulateBlockAllocationFailure(1); },
       [] {
         nreflDim = 1;
         AllocRiflessi(kAllocate);  // would stop the run while the failure is due
         return MillerIndices.allocated();
       }},
  }};
  for (const Leftover& leftover : leftovers) leftover.leave();
  ResetRunState();
  for (const Leftover& leftover : leftovers) EXPECT_TRUE(leftover.gone()) << leftover.what;
  // The generator starts its sequence again.
  EXPECT_EQ(RandomUniform(), first_random);
}

}  // namespace
}  // namespace ket
