#include "core/files/shelx_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/base/numerics/rounding.hpp"
#include "core/base/text/fortran_format.hpp"
#include "core/base/text/number_parse.hpp"
#include "core/base/text/printed_columns.hpp"
#include "core/base/text/text.hpp"
#include "core/base/text/words.hpp"
#include "core/crystal/cell_constraints.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/operator_lists.hpp"
#include "core/crystal/syminfo_lookup.hpp"
#include "core/crystal/symop_text.hpp"
#include "core/files/structure_file_output.hpp"
#include "core/model/atoms/atom_queries.hpp"
#include "core/model/atoms/cell_change.hpp"
#include "core/model/displacement.hpp"

namespace ket {

namespace {

// The instructions of the format; any other first word begins an atom line.
const std::array<std::string, 73> kShelxKeywords = {
    "titl", "cell", "zerr", "latt", "symm", "sfac", "unit", "fvar", "affi", "devi", "hkl ", "wght", "exti",
    "omit", "merg", "l.s.", "fmed", "plan", "exyz", "eadp", "sump", "rem ", "list", "fmap", "hklf", "mole",
    "afix", "dfix", "bond", "bloc", "anis", "size", "conf", "eqiv", "htab", "acta", "dang", "isor", "resi",
    "part", "disp", "end ", "bind", "free", "slim", "temp", "wpdb", "grid", "hfix", "rtab", "mpla", "sadi",
    "same", "flat", "chiv", "bump", "conn", "swat", "delu", "simu", "damp", "defs", "spec", "shel", "time",
    "more", "laue", "twin", "basf", "move", "cgls", "frag", "fend"};

int KeywordNumber(std::string_view word) { return FindTextIndexExcluding(word, kShelxKeywords); }
bool Is(int keyword, std::string_view name) {
  return keyword > 0 && EqualNoCaseNoBlanks(kShelxKeywords[static_cast<std::size_t>(keyword - 1)], name);
}

// Most numbers kept for one atom line, its continuation lines included.
constexpr int kMaxAtomNumbers = 50;

// Lattice letters of LATT 1 to 7.
constexpr std::string_view kLatticeLetters = "PIRFABC";

std::vector<float> NumbersOf(std::string_view text) {
  std::array<float, kMaxAtomNumbers> values = {};
  int count = 0;
  GETNUM(text, values, count);
  return {values.begin(), values.begin() + count};
}

// A parameter tied to a free variable: 10m + p is p FV(m) and -(10m + p) is p (1 - FV(m)); for
// m = 1 the value is fixed at p (or -p). Values of at most 9.99 in magnitude, and those whose p is
// not below 5, stay. fv holds FV(1), FV(2), ...; false when m names a free variable it lacks.
bool DecodeFreeVariable(float& value, const std::vector<float>& fv) {
  const float magnitude = std::fabs(value);
  if (magnitude <= 9.99f) return true;
  const int m = static_cast<int>(magnitude / 10.0f);
  const float p = magnitude - 10.0f * static_cast<float>(m);
  const bool negative = value < 0.0f;
  if (m == 1) {
    value = negative ? -p : p;
  } else if (std::fabs(p) < 5.0f) {
    if (m > static_cast<int>(fv.size())) return false;
    const float v = fv[static_cast<std::size_t>(m - 1)];
    value = negative ? p * (1.0f - v) : p * v;
  }
  return true;
}

struct ShelxReadState {
  std::vector<SymOp> operators;
  char lattice = 'P';
  bool centric = true;
  std::array<float, 6> cell = {};
  bool cellRead = false;
  std::vector<int> elements;  // element-table indices of the SFAC symbols
  std::vector<float> fv;
  float lastB = 0.0f;
  bool anyU = false;
};

// Fills atom from the collected numbers of its line (at least four); false for a value that the
// file's CELL or FVAR do not allow.
bool SetAtom(ATOM_TYPE& atom, std::string_view label, std::vector<float> v, ShelxReadState& s) {
  const int c = static_cast<int>(v.size());
  v.resize(kMaxAtomNumbers, 0.0f);
  const auto number = [&v](int k) -> float& { return v[static_cast<std::size_t>(k - 1)]; };
  atom = ATOM_TYPE{};
  atom.label = FitText(label, kAtomLabelLength);
  atom.elem = s.elements[static_cast<std::size_t>(static_cast<int>(number(1)) - 1)];
  atom.spcode = atom.elem;
  const int decoded = c >= 10 ? 11 : std::min(c, 6);
  for (int k = 2; k <= decoded; ++k) {
    if (!DecodeFreeVariable(number(k), s.fv)) return false;
  }
  for (int k = 0; k < 3; ++k) atom.xyz[k] = number(2 + k);
  if (c >= 10) {
    if (!s.cellRead) return false;
    const AnisoParameters u = {number(6), number(7), number(8), number(11), number(10), number(9)};
    const std::array<float, 6> reciprocal = ReciprocalCell(s.cell);
    const std::array<float, 3> recip = {reciprocal[0], reciprocal[1], reciprocal[2]};
    const AnisoParameters beta = UijToBeta(u, ReciprocalMetricTensor(s.cell), recip);
    std::copy(beta.begin(), beta.end(), atom.aniso);
    atom.biso = BetaToBeq(beta, MetricTensor(s.cell));
    s.lastB = atom.biso;
    s.anyU = true;
  } else if (c >= 6) {
    const float u = number(6);
    if (u < 0.0f) {
      atom.biso = s.anyU ? std::fabs(s.lastB * u) : 0.0f;
    } else {
      atom.biso = UtoB(u);
      s.lastB = atom.biso;
      s.anyU = true;
    }
  } else {
    SetDefaultBiso(atom, ElementZByIndex(atom.elem));
  }
  atom.sitefac = c >= 5 ? std::fabs(number(5)) : 1.0f;
  atom.occ = 1.0f;
  return true;
}

void SetLattice(const std::vector<float>& v, ShelxReadState& s) {
  if (v.empty()) return;
  int k = static_cast<int>(v[0]);
  if (k < 1) {
    s.centric = false;
    k = -k;
  }
  if (k >= 1 && k <= 7) s.lattice = kLatticeLetters[static_cast<std::size_t>(k - 1)];
}

// The file's operators completed and looked up in the symmetry library.
void FinishSpaceGroup(ShelxReadState& s, SPACEG_TYPE& group, ERROR_TYPE& error) {
  std::vector<SymOp> list(kShelxMaxOperators);
  std::copy(s.operators.begin(), s.operators.end(), list.begin());
  int count = static_cast<int>(s.operators.size());
  int status = 0;
  ExpandOperatorList(list, count, s.centric ? 1 : 0, std::string(1, s.lattice), status);
  if (status != 0) {
    SetErrorStatus(error, "Too many symmetry operators for LATT " + std::string(1, s.lattice));
    group = GetSpaceGroup();
    return;
  }
  bool found = false;
  ReadSyminfo(group, std::nullopt, std::nullopt, std::span<const SymOp>(list.data(), static_cast<std::size_t>(count)),
              found);
  if (!found) group = GetSpaceGroup();
}

}  // namespace

void ReadSHELXStructure(int unit, AtomArray& atoms, std::span<float, 6> cell, bool cellSet, SPACEG_TYPE& group,
                        ERROR_TYPE& error) {
  error = ERROR_TYPE{};
  if (atoms.allocated()) atoms.deallocate();
  ShelxReadState s;
  s.operators.resize(1);
  SymOpFromText("x,y,z", s.operators[0]);
  int n = 0;
  int keyword = 0;
  bool continued = false;
  std::string label;
  std::vector<float> numbers;
  std::vector<std::string> words;
  std::string line;
  int lineNumber = 0;
  bool ended = false;
  const auto fail = [&](std::string_view message) {
    SetErrorStatus(error, std::string(message) + EditI(lineNumber, 0));
  };
  while (UnitReadLineCut(unit, line, kShelxLineLength) == iostat::kOk) {
    ++lineNumber;
    BlankUnprintable(line);
    if (StartsWithAny(line, "REM", "!")) continue;
    if (line.find('!') != std::string::npos) line = TextBeforeMarker(line, "!");
    if (TrimmedText(line).empty()) continue;
    std::string rest = line;
    if (!continued) {
      std::string word;
      SplitFirstWord(rest, nullptr, &word);
      keyword = KeywordNumber(word);
      label = word;
      numbers.clear();
      words.clear();
    }
    const int last = LastNonBlank(rest);
    continued = last > 0 && rest[static_cast<std::size_t>(last - 1)] == '=';
    if (continued) rest[static_cast<std::size_t>(last - 1)] = ' ';

    if (Is(keyword, "cell")) {
      // Two cells in one file leave no way to tell which one the coordinates belong to.
      if (s.cellRead) {
        fail("Second CELL instruction in line ");
        break;
      }
      const std::vector<float> v = NumbersOf(rest);
      if (v.size() >= 7) {
        std::copy(v.begin() + 1, v.begin() + 7, s.cell.begin());
        s.cellRead = true;
      }
    } else if (Is(keyword, "latt")) {
      SetLattice(NumbersOf(rest), s);
    } else if (Is(keyword, "symm")) {
      if (static_cast<int>(s.operators.size()) >= kShelxMaxOperators) {
        fail("Too many symmetry operators in line ");
        break;
      }
      SymOp op;
      int status = 0;
      SymOpFromText(LowerCaseCopy(TrimmedText(rest)), op, &status);
      if (status != 0) {
        fail("Error on reading line ");
        break;
      }
      s.operators.push_back(op);
    } else if (Is(keyword, "sfac")) {
      std::array<std::string, 50> found;
      int count = 0;
      SplitWords(rest, found, count);
      words.insert(words.end(), found.begin(), found.begin() + count);
      if (continued) continue;
      for (const std::string& w : words) {
        const int index = ElementIndexBySymbol(w);
        if (index != 0) s.elements.push_back(index);
      }
    } else if (Is(keyword, "fvar")) {
      const std::vector<float> v = NumbersOf(rest);
      s.fv.insert(s.fv.end(), v.begin(), v.end());
    } else if (Is(keyword, "end ")) {
      ended = true;
      break;
    } else if (keyword == 0) {
      for (const float v : NumbersOf(rest))
        if (numbers.size() < static_cast<std::size_t>(kMaxAtomNumbers)) numbers.push_back(v);
      if (continued || numbers.size() < 4) continue;
      const int sfac = static_cast<int>(numbers[0]);
      if (sfac < 1 || sfac > static_cast<int>(s.elements.size())) continue;
      ++n;
      // Room for 100 more atoms, and half as many again as there are, so that a huge file
      // is not copied once per hundred atoms.
      if (n > AtomCount(atoms)) ResizeAtomArray(atoms, n + 100 + n / 2);
      if (!SetAtom(atoms(n), label, numbers, s)) {
        --n;
        fail("Error on reading line ");
        break;
      }
      numbers.clear();
    }
  }
  // A file that stops inside an atom's line (before END) was cut: the atoms read so far are not
  // the model it holds.
  const bool atomPending = keyword == 0 && !numbers.empty() && (continued || numbers.size() < 4) &&
                           numbers[0] >= 1.0f && numbers[0] <= static_cast<float>(s.elements.size());
  if (!error.error && !ended && n > 0 && atomPending) fail("Atom line cut short in line ");
  ResizeAtomArray(atoms, n);
  if (error.error) {
    group = GetSpaceGroup();
    return;
  }
  FinishSpaceGroup(s, group, error);
  if (error.error) return;
  if (n == 0) {
    SetErrorStatus(error, "No coordinates available");
    return;
  }
  if (!s.cellRead) return;
  if (cellSet) {
    ChangeAtomsCell(atoms, s.cell, cell);
  } else {
    std::copy(s.cell.begin(), s.cell.end(), cell.begin());
  }
}

void WriteSHELXAtomLine(int index, const ShelxAtomLineContext& context) {
  const ATOM_TYPE& a = (*context.atoms)(index);
  const std::string label = FitText(a.label, 4);
  const float sof = 10.0f + a.sitefac * a.occ;
  if (a.aniso[0] > 0.0f) {
    const AnisoParameters u = BetaToUij(a.aniso, context.gstar, context.recip);
    UnitWriteLine(context.unit, FormatText("(A,I5,6F10.5,' =')", {std::string_view(label), context.sfac, a.xyz[0],
                                                                   a.xyz[1], a.xyz[2], sof, u[0], u[1]}));
    UnitWriteLine(context.unit, FormatText("(6X,4F10.5)", {u[2], u[5], u[4], u[3]}));
  } else {
    UnitWriteLine(context.unit, FormatText("(A,I5,5F10.5)", {std::string_view(label), context.sfac, a.xyz[0],
                                                              a.xyz[1], a.xyz[2], sof, BtoU(a.biso)}));
  }
}

namespace {

// Position of the element whose atomic number is nearest to z (the first on a tie), 1 for an
// empty list.
int NearestElement(const ElementList& list, int z) {
  int best = 1;
  int bestDistance = -1;
  for (int k = 1; k <= AllocatedExtent(list); ++k) {
    const int d = std::abs(list(k).AtomicNumber - z);
    if (bestDistance < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

// The cell content with every element of the atoms that it lacks (as many atoms as the model has
// in the cell), then carbon first, hydrogen second and the others in their order.
ElementList SfacElements(const ElementList& elements, const AtomArray& atoms, const SPACEG_TYPE& group) {
  ElementList joined;
  CopyElementList(joined, elements);
  const float operators = static_cast<float>(std::max(group.numOperators, 1));
  for (const ATOM_TYPE& atom : atoms) {
    const int z = AtomicNumberOfAtom(atom);
    if (z < 1 || FindElementInList(joined, z) != 0) continue;
    float count = 0.0f;
    for (const ATOM_TYPE& other : atoms)
      if (AtomicNumberOfAtom(other) == z) count += other.occ * other.sitefac * operators;
    AddElementToList(joined, z, Nint(count));
  }
  ElementList ordered;
  std::vector<int> order;
  for (const int z : {6, 1}) {
    const int k = FindElementInList(joined, z);
    if (k != 0) order.push_back(k);
  }
  for (int k = 1; k <= AllocatedExtent(joined); ++k)
    if (std::find(order.begin(), order.end(), k) == order.end()) order.push_back(k);
  if (!order.empty()) {
    ordered.allocate(static_cast<int>(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k) ordered(static_cast<int>(k) + 1) = joined(order[k]);
  }
  return ordered;
}

}  // namespace

ERROR_TYPE WriteSHELXFile(std::string_view name, const AtomArray& atoms, const BondList& bonds,
                          std::span<const float, 6> cell, std::span<const float, 6> cellSU, const SPACEG_TYPE& group,
                          float wavelength, const ElementList& elements, std::string_view title) {
  ERROR_TYPE error;
  FILE_HANDLE handle;
  if (!OpenStructureOutput(name, handle, error)) return error;
  const int unit = FileUnit(handle);
  UnitWriteLine(unit, "TITL " + TrimmedText(title));
  UnitWriteLine(unit, FormatText("(A,F10.5,3F10.5,3F9.3)",
                                 {"CELL ", wavelength, cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]}));
  UnitWriteLine(unit, FormatText("(A,F10.2,3F10.5,3F9.3)", {"ZERR ", static_cast<float>(group.numOperators), cellSU[0],
                                                            cellSU[1], cellSU[2], cellSU[3], cellSU[4], cellSU[5]}));
  WriteLattSymmCards(group, unit);
  const ElementList sfac = SfacElements(elements, atoms, group);
  const int count = AllocatedExtent(sfac);
  if (count > 0) {
    std::string symbols = "SFAC ";
    std::string units = "UNIT ";
    for (int k = 1; k <= count; ++k) {
      const std::string symbol = TrimmedText(sfac(k).Symbol).substr(0, 8);
      symbols += std::string(8 - symbol.size(), ' ') + symbol;
      units += EditI(Nint(sfac(k).CellCount), 8);
    }
    UnitWriteLine(unit, symbols);
    UnitWriteLine(unit, units);
  }

  ShelxAtomLineContext context;
  context.atoms = &atoms;
  context.gstar = ReciprocalMetricTensor(cell);
  const std::array<float, 6> reciprocal = ReciprocalCell(cell);
  context.recip = {reciprocal[0], reciprocal[1], reciprocal[2]};
  context.unit = unit;
  const int n = AtomCount(atoms);
  std::vector<bool> written(static_cast<std::size_t>(n) + 1, false);
  const auto write = [&](int i) {
    context.sfac = NearestElement(sfac, AtomicNumberOfAtom(atoms(i)));
    WriteSHELXAtomLine(i, context);
    written[static_cast<std::size_t>(i)] = true;
  };
  // Every atom is written once: a hydrogen right after the first heavier atom bonded to it, any
  // other atom in its place, except a peak bonded to a heavier atom, which goes at the end.
  const auto heavy = [&](int i) { return AtomicNumberOfAtom(atoms(i)) >= 2; };
  IndexArray partners;
  for (int i = 1; i <= n; ++i) {
    if (written[static_cast<std::size_t>(i)]) continue;
    if (!heavy(i)) {
      int bonded = 0;
      BondedAtomsOf(bonds, i, partners, bonded);
      bool riding = false;
      for (int k = 1; k <= bonded; ++k) riding = riding || heavy(partners(k));
      if (riding) continue;
      write(i);
      continue;
    }
    write(i);
    int bonded = 0;
    BondedAtomsOf(bonds, i, partners, bonded);
    for (int k = 1; k <= bonded; ++k) {
      const int h = partners(k);
      if (h >= 1 && h <= n && !written[static_cast<std::size_t>(h)] && AtomIsHydrogen(atoms(h))) write(h);
    }
  }
  // What is left (a peak bonded to a heavy atom) goes at the end.
  for (int i = 1; i <= n; ++i)
    if (!written[static_cast<std::size_t>(i)]) write(i);
  UnitWriteLine(unit, "END");
  FileClose(handle);
  return error;
}

}  // namespace ket
