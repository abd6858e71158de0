// The classes of malformed input, each made by one small change of a bundled example, for each of
// the three inputs of the data job (the directive file and the reflection file of the CsSnCl3
// example, and the MTZ file of the ribonuclease example) and for the structure file that an
// import reads (the CIF of the geometry example, and in its place a PDB and a SHELX file of the
// reader tests, where the class means something for their format). The program must end in
// error, with a message that names the file at fault; only where a text file's line ends are
// foreign is reading it right as sound as refusing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/base/text/text.hpp"
#include "tests/core/robustness/limited_run.hpp"

namespace ket {
namespace {

namespace fs = std::filesystem;

// Cases that still fail (here or under the sanitizers), as INPUT/CLASS. Each names a fault that
// is being mended; the case runs again once its name leaves the list.
const std::set<std::string> kKnownFailing = {};

constexpr char kKet[] = "cssncl3.ket";
constexpr char kHkl[] = "cssncl3.hkl";
constexpr char kMtzKet[] = "rnase.ket";
constexpr char kMtz[] = "rnase25_Nat_Derivs.mtz";
constexpr char kGeometryKet[] = "geometry.ket";
constexpr char kCif[] = "sucrose.cif";
constexpr char kPdb[] = "1mgw_cut.pdb";
constexpr char kRes[] = "sucrose.res";

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first occurrence of from in the file.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = test::Slurp(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  Write(file, text.replace(at, from.size(), to));
}

void ReplaceAll(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = test::Slurp(file);
  std::string out;
  for (std::size_t at = 0, next; at <= text.size(); at = next + from.size()) {
    next = text.find(from, at);
    out += text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (next == std::string::npos) break;
    out += to;
  }
  Write(file, out);
}

std::string Junk(std::size_t size) {
  std::mt19937 random(20261218);
  std::string junk(size, '\0');
  for (char& c : junk) c = static_cast<char>(random() & 0xff);
  return junk;
}

// The byte offset of the header record that begins with key: the header starts at the word that
// bytes 5 to 8 of the file give.
std::size_t HeaderRecord(const std::string& mtz, const std::string& key) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(mtz[4 + i]);
  for (std::size_t at = (word - 1) * 4; at + 80 <= mtz.size(); at += 80)
    if (mtz.compare(at, key.size(), key) == 0) return at;
  return std::string::npos;
}

// Overwrites the header record that begins with key by text, blank-padded to 80 characters.
void SetHeaderRecord(const fs::path& file, const std::string& key, const std::string& text) {
  std::string mtz = test::Slurp(file);
  const std::size_t at = HeaderRecord(mtz, key);
  ASSERT_NE(at, std::string::npos) << key;
  std::string record = text;
  record.resize(80, ' ');
  Write(file, mtz.replace(at, 80, record));
}

void EditLines(const fs::path& file, const std::function<std::string(const std::string&)>& edit) {
  std::string out;
  for (const std::string& line : test::Lines(test::Slurp(file))) out += edit(line) + "\n";
  Write(file, out);
}

enum class Input { kDirectives, kReflections, kMtz, kCif, kPdb, kRes };

bool IsStructureInput(Input input) { return input == Input::kCif || input == Input::kPdb || input == Input::kRes; }

// Makes the malformed input in the copy of its example; returns the file that the message must
// name.
using Change = std::function<std::string(const fs::path& dir)>;

Change Content(const std::string& file, const std::string& text) {
  return [=](const fs::path& d) {
    Write(d / file, text);
    return file;
  };
}
Change Substitute(const std::string& file, const std::string& from, const std::string& to) {
  return [=](const fs::path& d) {
    Replace(d / file, from, to);
    return file;
  };
}
Change SubstituteAll(const std::string& file, const std::string& from, const std::string& to) {
  return [=](const fs::path& d) {
    ReplaceAll(d / file, from, to);
    return file;
  };
}
Change EachLine(const std::string& file, const std::function<std::string(const std::string&)>& edit) {
  return [=](const fs::path& d) {
    EditLines(d / file, edit);
    return file;
  };
}
Change Cut(const std::string& file, const std::function<std::size_t(const std::string&)>& keep) {
  return [=](const fs::path& d) {
    const std::string text = test::Slurp(d / file);
    Write(d / file, text.substr(0, keep(text)));
    return file;
  };
}
Change MtzRecord(const std::string& key, const std::string& text) {
  return [=](const fs::path& d) {
    SetHeaderRecord(d / kMtz, key, text);
    return kMtz;
  };
}
// The directive file names another data file in place of the example's; directory makes it one.
// A name after "%import " is the file's name from there on.
Change Named(const std::string& directive_file, const std::string& from, const std::string& to, bool directory) {
  return [=](const fs::path& d) {
    const std::string name = to.substr(to.rfind(' ') + 1);
    if (directory) fs::create_directory(d / name);
    if (directive_file != name) Replace(d / directive_file, from, to);
    return name;
  };
}

struct MalformedClass {
  const char* name;
  // An empty change: the class does not apply to that input.
  Change directives, reflections, mtz, cif, pdb, res;
  // The example's result is as sound as an error: the change does not touch the data.
  bool text_read_right_is_sound = false;
};

// The same text with one blank between words: free format where the reader expects fixed columns.
std::string FreeFormat(const std::string& line) {
  std::string free = line;
  CompactBlanks(free);
  return TrimmedText(free);
}

// A minus sign before the sigma of a reflection line (columns 21 to 28 of "(3i4,2f8.2)").
std::string NegativeSigma(const std::string& line) {
  std::string negative = line;
  const std::size_t digits = line.find_first_not_of(' ', 20);
  if (digits != std::string::npos && digits > 20 && digits < 28) negative[digits - 1] = '-';
  return negative;
}

const std::vector<MalformedClass>& Classes() {
  static const std::string hkl_text = test::Slurp(fs::path(KET_SOURCE_DIR) / "examples" / "cssncl3" / kHkl);
  static const std::string cif_text = test::Slurp(fs::path(KET_SOURCE_DIR) / "examples" / "geometry" / kCif);
  static const std::string pdb_text = test::Slurp(fs::path(KET_TEST_DATA) / "structure_files" / kPdb);
  static const std::vector<MalformedClass> classes = {
      {"empty", Content(kKet, ""), Content(kHkl, ""), Content(kMtz, ""), Content(kCif, ""), Content(kPdb, ""),
       Content(kRes, "")},
      // Cut inside the cell line, inside the first reflection, half-way through the records; the
      // structure files inside the coordinates of their second atom.
      {"truncated", Cut(kKet, [](const std::string& t) { return t.find(" 5.5592 90"); }),
       Cut(kHkl, [](const std::string&) { return 10; }), Cut(kMtz, [](const std::string& t) { return t.size() / 2; }),
       Cut(kCif, [](const std::string& t) { return t.find("C1 C 0.48619") + 10; }),
       Cut(kPdb, [](const std::string& t) { return t.find("ATOM      2") + 40; }),
       Cut(kRes, [](const std::string& t) { return t.find("C1    1") + 20; })},
      {"binary_junk", Content(kKet, Junk(2048)), Content(kHkl, Junk(4096)), Content(kMtz, "MTZ " + Junk(4096)),
       Content(kCif, Junk(4096)), Content(kPdb, Junk(4096)), Content(kRes, Junk(4096))},
      // Reflections as the directive file; free-format reflections read through the fixed layout;
      // a reflection file as the MTZ file; a PDB file as the CIF, a CIF as the PDB and SHELX files.
      {"wrong_format", Content(kKet, hkl_text), EachLine(kHkl, FreeFormat), Content(kMtz, hkl_text),
       Content(kCif, pdb_text), Content(kPdb, cif_text), Content(kRes, cif_text)},
      // An atom count, an intensity and the header's reflection count beyond any real value. The
      // counts of the structure files (formula units, UNIT) play no part in an import.
      {"huge_counts", Substitute(kKet, "Cs 1", "Cs 99999999999"), Substitute(kHkl, "   20.05", "  3.4E38"),
       MtzRecord("NCOL", "NCOL       18   2000000000        0"), {}, {}, {}},
      {"negative_counts", Substitute(kKet, "Cs 1", "Cs -1"), EachLine(kHkl, NegativeSigma),
       MtzRecord("NCOL", "NCOL      -18         7262        0"), {}, {}, {}},
      // In the MTZ file the first row's FNAT (column 4) becomes +infinity.
      {"nan_inf", Substitute(kKet, "cell 5.5592 5.5592", "cell 5.5592 nan"),
       Substitute(kHkl, "   20.05    0.74", "     nan     inf"),
       [](const fs::path& d) {
         std::string mtz = test::Slurp(d / kMtz);
         mtz.replace(80 + 3 * 4, 4, std::string("\x00\x00\x80\x7f", 4));
         Write(d / kMtz, mtz);
         return std::string(kMtz);
       },
       Substitute(kCif, "8.664(2)", "nan"), Substitute(kPdb, "  -5.333", "     nan"),
       Substitute(kRes, "8.6638", "inf")},
      // Lines far beyond any reader's width; in the MTZ header a column label over the type field.
      // A SHELX file continues a long line on the next, so a long line is no fault there.
      {"overlong_lines", Substitute(kKet, "Sn 1 Cl 3", "Sn 1" + std::string(1000, ' ') + "Cl 3"),
       Substitute(kHkl, "    0.74\n", "    0.74" + std::string(100000, '7') + "\n"),
       MtzRecord("COLUMN FNAT ", "COLUMN FNAT" + std::string(60, 'X') + " F  0  1485.62341    1"),
       Substitute(kCif, "0.36906(4)", "0.36906" + std::string(100000, '7')),
       Substitute(kPdb, "  16.064", "  16.064" + std::string(100000, '7')), {}},
      // A cell without gamma; reflections without intensity and sigma; no sigma column.
      {"missing_field", Substitute(kKet, "5.5592 90 90 90", "5.5592 90 90"),
       EachLine(kHkl, [](const std::string& line) { return line.substr(0, 12); }),
       MtzRecord("COLUMN SIGFNAT ",
                 "COLUMN SIGXXXX                        Q        1.16452026        87.6973877    1"),
       Substitute(kCif, "_cell_length_c                    10.812(4)\n", ""), Substitute(kPdb, "  17.076", "        "),
       Substitute(kRes, "102.982   90.000", "102.982")},
      // A second cell; a second reflection file; a second NCOL record in place of the title.
      {"duplicate_keyword", Substitute(kKet, " spacegroup", " cell 6.0 6.0 6.0 90 90 90\n spacegroup"),
       [](const fs::path& d) {
         fs::copy_file(d / kHkl, d / "second.hkl");
         Replace(d / kKet, " fosq", " reflections second.hkl\n fosq");
         return std::string(kKet);
       },
       MtzRecord("TITLE", "NCOL       17         7262        0"),
       Substitute(kCif, "_cell_length_b", "_cell_length_a                    9.0\n_cell_length_b"),
       Substitute(kPdb, "SCALE1", "CRYST1   60.000   60.000   60.000  90.00  90.00  90.00 P 1           1\nSCALE1"),
       Substitute(kRes, "ZERR", "CELL  0.71073   9.0   9.0   9.0   90.000  90.000   90.000\nZERR")},
      // Structure files are absent here: CIF and PDB readers pass over data names and records they
      // do not use, and a SHELX file's unknown word begins an atom.
      {"unknown_keyword", Substitute(kKet, " fosq", " frobnicate 1 2\n fosq"),
       Substitute(kHkl, "   0   0  -1", "HKLF 4\n   0   0  -1"),
       MtzRecord("NCOL", "NCOX       18         7262        0"), {}, {}, {}},
      // Old Mac line ends in the text files; a text-mode copy of the MTZ file (LF to CR LF).
      {"wrong_line_ends", SubstituteAll(kKet, "\n", "\r"), SubstituteAll(kHkl, "\n", "\r"),
       SubstituteAll(kMtz, "\n", "\r\n"), SubstituteAll(kCif, "\n", "\r"), SubstituteAll(kPdb, "\n", "\r"),
       SubstituteAll(kRes, "\n", "\r"), true},
      {"missing_file", Named("missing.ket", "", "missing.ket", false), Named(kKet, kHkl, "missing.hkl", false),
       Named(kMtzKet, kMtz, "missing.mtz", false), Named(kGeometryKet, std::string("%import ") + kCif, "%import missing.cif", false),
       Named(kGeometryKet, std::string("%import ") + kPdb, "%import missing.pdb", false), Named(kGeometryKet, std::string("%import ") + kRes, "%import missing.res", false)},
      {"directory", Named("folder.ket", "", "folder.ket", true), Named(kKet, kHkl, "folder.hkl", true),
       Named(kMtzKet, kMtz, "folder.mtz", true), Named(kGeometryKet, std::string("%import ") + kCif, "%import folder.cif", true),
       Named(kGeometryKet, std::string("%import ") + kPdb, "%import folder.pdb", true), Named(kGeometryKet, std::string("%import ") + kRes, "%import folder.res", true)},
  };
  return classes;
}

const Change& ChangeOf(const MalformedClass& malformed, Input input) {
  switch (input) {
    case Input::kDirectives: return malformed.directives;
    case Input::kReflections: return malformed.reflections;
    case Input::kMtz: return malformed.mtz;
    case Input::kCif: return malformed.cif;
    case Input::kPdb: return malformed.pdb;
    case Input::kRes: return malformed.res;
  }
  return malformed.directives;
}

struct MalformedCase {
  std::size_t class_index;
  Input input;
  std::string Name() const {
    const char* inputs[] = {"directives", "reflections", "mtz", "cif", "pdb", "res"};
    return std::string(inputs[static_cast<int>(input)]) + "/" + Classes()[class_index].name;
  }
};
// The case's name, also in ctest's name of the test.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.Name(); }

std::vector<MalformedCase> AllCases() {
  std::vector<MalformedCase> cases;
  for (Input input : {Input::kDirectives, Input::kReflections, Input::kMtz, Input::kCif, Input::kPdb, Input::kRes})
    for (std::size_t c = 0; c < Classes().size(); ++c)
      if (ChangeOf(Classes()[c], input)) cases.push_back({c, input});
  return cases;
}

// A line of the listing that only a right reading of the input gives: the data job's count of
// reflections, the geometry job's first bond of the model.
std::string SoundReadMark(Input input) {
  if (input == Input::kPdb) return " N    - CA                ";
  if (IsStructureInput(input)) return " O1   - C1                        0.4862  0.5798  0.3001   1.4135(4)";
  return " 59  independent input reflections";
}

class MalformedInput : public test::ScratchCase<MalformedCase> {
 protected:
  void SetUp() override {
    ScratchCase::SetUp();
    const Input input = GetParam().input;
    const char* example = input == Input::kMtz          ? "rnase"
                          : IsStructureInput(input) ? "geometry"
                                                      : "cssncl3";
    fs::copy(fs::path(KET_SOURCE_DIR) / "examples" / example, dir_);
    // The PDB and SHELX files take the place of the example's CIF in its import.
    if (input == Input::kPdb || input == Input::kRes) {
      const char* file = input == Input::kPdb ? kPdb : kRes;
      fs::copy_file(fs::path(KET_TEST_DATA) / "structure_files" / file, dir_ / file);
      Replace(dir_ / kGeometryKet, std::string("%import ") + kCif, std::string("%import ") + file);
    }
  }
};

TEST_P(MalformedInput, EndsInErrorNamingTheFile) {
  const MalformedCase& c = GetParam();
  const MalformedClass& malformed = Classes()[c.class_index];
  const std::string faulty = ChangeOf(malformed, c.input)(dir_);
  ASSERT_FALSE(HasFatalFailure());
  std::string directive_file = kKet;
  if (c.input == Input::kMtz) directive_file = kMtzKet;
  if (IsStructureInput(c.input)) directive_file = kGeometryKet;
  if (c.input == Input::kDirectives) directive_file = faulty;
  const test::ChildEnd end = test::RunProgram(dir_, {directive_file});
  test::ExpectCleanEnd(end, dir_);
  if (HasFatalFailure()) return;
  const std::string listing = test::OutputFiles(dir_);
  if (end.exit_status == 0 && malformed.text_read_right_is_sound && c.input != Input::kMtz) {
    EXPECT_NE(listing.find(SoundReadMark(c.input)), std::string::npos) << listing;
    return;
  }
  EXPECT_NE(end.exit_status, 0) << end.Describe();
  bool named = false;
  for (const std::string& paragraph : test::ErrorParagraphs(listing + "\n" + end.output))
    named = named || paragraph.find(faulty) != std::string::npos;
  EXPECT_TRUE(named) << "no error message names " << faulty << ":\n" << listing << end.output;
}

KET_INSTANTIATE_CASES(Classes, MalformedInput, AllCases(), kKnownFailing);

}  // namespace
}  // namespace ket
