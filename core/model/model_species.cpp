#include "core/model/model_species.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/numerics/index_sort.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/run_state_reset.hpp"
#include "core/base/services/bridge.hpp"
#include "core/base/text/number_format.hpp"
#include "core/base/text/text.hpp"
#include "core/blocks/riflessi.hpp"
#include "core/blocks/run_parameters.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/species_scattering.hpp"
#include "core/crystal/species_tables.hpp"

namespace ket {

DefaultScatteringConstants ModelDefaultScattering;

namespace {

// The phase-error diagnostics are not part of this build yet: a comparison asked for must not
// pass for a successful one.
void CheckPhaseErrorStandIn(int, Array<int>&, Array<int, 2>&, Array<float>&, Array<float>&, int, int, Array<float>&, int,
                            int& status) {
  int answer = 0;
  ShowErrorBox("Error", "CheckPhaseError is not available: the phase-error diagnostics are not built.",
               message_kind::kError, answer);
  status = -1;
}
void NoSwitches(int& first, int& second) { first = second = 0; }
void IgnoreSwitches(int, int) {}

constexpr PhaseErrorServices kPhaseErrorStandIns{CheckPhaseErrorStandIn, NoSwitches, IgnoreSwitches};
const PhaseErrorServices* ActivePhaseError = &kPhaseErrorStandIns;

const StartValue kStartValues[] = {ModelDefaultScattering, ActivePhaseError};

// The species tables hold 18 species: a longer list loses the rest, which the user must hear of,
// or the atoms of those elements would silently become peaks.
void WarnOfDroppedSpecies(const ElementList& species, int total) {
  std::string names;
  for (int s = kSpeciesTableSize + 1; s <= total; ++s) {
    if (!names.empty()) names += ", ";
    names += TrimmedText(species(s).Symbol);
  }
  const std::string message = "The model has " + FormatInteger(total) + " species, but only " +
                              FormatInteger(kSpeciesTableSize) + " can be used. Dropped: " + names +
                              ". Atoms of these elements have no species and are taken as peaks.";
  int answer = 0;
  ShowErrorBox("Warning", message, message_kind::kWarning, answer);
}

// The scattering constants of one record for the radiation kind, as the species tables keep
// them; false for an unknown kind, which leaves the tables' constants as they were.
bool ConstantsForRadiation(const ElementRecord& r, int kind, FixedArray<float, 4>& a, FixedArray<float, 4>& b,
                           float& c) {
  switch (kind) {
    case 0:
      a = r.XrayA;
      b = r.XrayB;
      c = r.XrayC;
      return true;
    case 1:
      a.fill(0.0f);
      b.fill(0.0f);
      c = r.NeutronLength;
      return true;
    case 2:
      a = r.ElectronA;
      b = r.ElectronB;
      c = r.ElectronC;
      return true;
    default:
      return false;
  }
}

}  // namespace

void LoadModelSpecies(const ElementList& species) {
  const int total = AllocatedExtent(species);
  const int n = std::min(total, kSpeciesTableSize);
  if (total > kSpeciesTableSize) WarnOfDroppedSpecies(species, total);
  SpeciesCount = n;

  // Species keep their positions as numbers; they are visited by atomic number, which decides
  // only which species supplies the default constants.
  std::vector<int> numbers(static_cast<std::size_t>(n));
  for (int s = 1; s <= n; ++s) numbers[static_cast<std::size_t>(s - 1)] = species(s).AtomicNumber;
  std::vector<int> order(static_cast<std::size_t>(n));
  indexx_int(numbers, order);

  CurrentDataSet = 0;
  SpeciesRecord& slot = SpeciesRecordTable[0];
  slot.ScatPower.fill(0.0f);
  slot.ElectronFlag.fill(0);

  for (const int s : order) {
    const ElementRecord& r = species(s);
    const std::string symbol = FitText(r.Symbol, kSpeciesSymbolLength);
    const std::string name = FitText(r.ElementName, kSpeciesNameLength);
    const int count = Nint(r.CellCount);
    SpeciesAtomicNumber(s) = slot.AtomicNumber(s) = r.AtomicNumber;
    SpeciesSymbols(s) = slot.Symbols(s) = symbol;
    SpeciesSymbolCodes(s) = SpeciesSymbolCode(symbol);
    SpeciesNames(s) = slot.Names(s) = name;
    SpeciesCellCount(s) = slot.CellCount(s) = count;

    FixedArray<float, 4> a;
    FixedArray<float, 4> b;
    float c = 0.0f;
    if (ConstantsForRadiation(r, RadiationKind, a, b, c)) {
      for (int j = 1; j <= 4; ++j) {
        SpeciesA(j, s) = slot.A(j, s) = a(j);
        SpeciesB(j, s) = slot.B(j, s) = b(j);
      }
      SpeciesC(s) = slot.C(s) = c;
    }
    SpeciesScatPower(s) = slot.ScatPower(s) = r.ElectronPower;
    SpeciesRadius(s) = slot.Radius(s) = r.CovalentRadius;
    SpeciesSecondRadius(s) = slot.SecondRadius(s) = r.VdwRadius;
    slot.Mass(s) = r.AtomicWeight;
    slot.Fprime(s) = r.AnomalousMo(1);
    slot.FdoublePrime(s) = r.AnomalousMo(2);
    slot.MuRho(s) = r.AnomalousMo(3);

    // A species without constants for this radiation (c counts with its sign, so a negative
    // neutron length counts as missing) leaves its X-ray constants as the defaults.
    float sum = slot.C(s);
    for (int j = 1; j <= 4; ++j) sum += std::fabs(slot.A(j, s)) + std::fabs(slot.B(j, s));
    if (sum < 0.1f) {
      ModelDefaultScattering.recorded = true;
      ModelDefaultScattering.a = r.XrayA;
      ModelDefaultScattering.b = r.XrayB;
      ModelDefaultScattering.c = r.XrayC;
    }
  }

  int heavy = 0;
  for (int s = 1; s <= n; ++s) {
    if (SpeciesAtomicNumber(s) > 1) heavy += SpeciesCellCount(s);
  }
  slot.SpeciesCount = n;
  slot.NonHydrogenCount = heavy;
  SpeciesNonHydrogenCellCount = heavy;
  // The bond windows of the species pairs follow the new species, so that the geometry listings
  // of a run without a window have them.
  SetSpeciesPairDistances(slot);
  SpeciesPairDistance = slot.PairDistance;
}

void BuildSpeciesElementRecords(ElementList& species) {
  if (species.allocated()) species.deallocate();
  const int n = std::clamp(SpeciesCount, 0, kSpeciesTableSize);
  GrowElementList(species, n);
  for (int s = 1; s <= n; ++s) {
    ElementRecord& r = species(s);
    r.AtomicNumber = SpeciesAtomicNumber(s);
    r.Symbol = TrimmedText(SpeciesSymbols(s));
    r.CovalentRadius = SpeciesRadius(s);
    r.VdwRadius = SpeciesSecondRadius(s);
    auto put_constants = [s](FixedArray<float, 4>& a, FixedArray<float, 4>& b, float& c) {
      for (int j = 1; j <= 4; ++j) {
        a(j) = SpeciesA(j, s);
        b(j) = SpeciesB(j, s);
      }
      c = SpeciesC(s);
    };
    if (RadiationKind == 0) put_constants(r.XrayA, r.XrayB, r.XrayC);
    if (RadiationKind == 1) r.NeutronLength = SpeciesC(s);
    if (RadiationKind == 2) put_constants(r.ElectronA, r.ElectronB, r.ElectronC);
    r.ElectronPower = SpeciesScatPower(s);
    r.CellCount = static_cast<float>(SpeciesCellCount(s));
    r.RadiationType = RadiationKind;
    r.TableIndex = ElementIndexBySymbol(r.Symbol);
    // Row 0 is the placeholder of a symbol the table lacks; an unread table has no rows at all.
    if (ElementTable.allocated()) r.ElementName = ElementTable(r.TableIndex).ElementName;
  }
}

void InstallPhaseErrorServices(const PhaseErrorServices* services) {
  ActivePhaseError = services ? services : &kPhaseErrorStandIns;
}

const PhaseErrorServices& ActivePhaseErrorServices() { return *ActivePhaseError; }

void ModelPhaseError(Array<int, 2>& hkl, Array<float>& phases, Array<float>& reference, int& status) {
  const int n = static_cast<int>(phases.size());
  Array<float> weights(std::max(n, 1));
  weights.fill(1.0f);
  // The working list's classes stand for reflections of the same list; a shorter list (the
  // reflections were generated, not read) cannot, and every reflection then counts.
  const bool working = ReflectionClass.allocated() && ReflectionClass.size() >= n;
  Array<int> ones;
  if (!working) {
    ones.allocate(std::max(n, 1));
    ones.fill(1);
  }
  Array<int>& flags = working ? ReflectionClass : ones;

  const PhaseErrorServices& services = ActivePhaseErrorServices();
  int first = 0;
  int second = 0;
  services.get_switches(first, second);
  services.set_switches(1, 1);
  status = 0;
  services.check_phase_error(1, flags, hkl, phases, reference, n, 0, weights, 0, status);
  services.set_switches(first, second);
}

void ModelPhaseError(ReflectionRecordList& model, ReflectionRecordList& reference) {
  const int n = static_cast<int>(std::min(model.size(), reference.size()));
  if (n < 1) return;
  Array<int, 2> hkl(3, n);
  Array<float> phases(n);
  Array<float> referencePhases(n);
  for (int i = 1; i <= n; ++i) {
    const ReflectionRecord& r = model(i);
    hkl(1, i) = r.h;
    hkl(2, i) = r.k;
    hkl(3, i) = r.l;
    phases(i) = static_cast<float>(r.phase);
    referencePhases(i) = static_cast<float>(reference(i).phase);
  }
  int status = 0;
  ModelPhaseError(hkl, phases, referencePhases, status);
  // The records keep whole degrees; an origin shift computed in single precision may leave
  // 119.9999, which truncation would turn into 119.
  for (int i = 1; i <= n; ++i) {
    model(i).phase = Nint(phases(i));
    reference(i).phase = Nint(referencePhases(i));
  }
}

void ResetModelSpecies() { RestoreStartValues(kStartValues); }

}  // namespace ket
