// Test-side helpers of the structure-file readers: a text written to a temporary file and opened
// on a unit, the installation tables the readers look up, and the reference reading of the
// fixtures of tests/data/structure_files by gemmi and cctbx (format in the script beside them).
#pragma once

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/io/file_util.hpp"
#include "core/base/io/io_units.hpp"
#include "core/crystal/element_table.hpp"
#include "core/crystal/syminfo_lookup.hpp"

namespace ket::test {

inline const std::string kStructureFiles = std::string(KET_TEST_DATA) + "/structure_files/";

inline void LoadStructureFileTables() {
  ReadElementTable(std::string(KET_FILES_DIR) + "/Ket.xen");
  SetSyminfoFileName(KET_FILES_DIR "/syminfo.lib");
}

// A temporary file that goes away with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& text = "")
      : path_(std::filesystem::temp_directory_path() /
              ("ket_structure_" + std::to_string(getpid()) + "_" + std::to_string(++serial_))) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }
  std::string Text() const { return ReadAll(path_.string()); }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
  static inline int serial_ = 0;
};

// A file opened for reading on a free unit, closed with the object.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& path) { FileOpen(handle_, path); }
  ~OpenedFile() { FileClose(handle_); }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  int unit() const { return FileUnit(handle_); }
  bool ok() const { return FileOk(handle_); }

 private:
  FILE_HANDLE handle_;
};

struct ReferenceAtom {
  std::string label, element;
  std::array<float, 3> xyz = {};
  float weight = 0.0f, b = 0.0f;
};

struct ReferenceStructure {
  bool hasCell = false;
  std::array<float, 6> cell = {};
  std::string symbol;  // blank when the file gives none
  std::vector<std::string> operators;
  std::vector<ReferenceAtom> atoms;
};

inline std::map<std::string, ReferenceStructure> ReadStructureReference() {
  std::map<std::string, ReferenceStructure> all;
  std::ifstream in(kStructureFiles + "structure_file_reference.txt");
  std::string line;
  ReferenceStructure* current = nullptr;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "file") {
      std::string name;
      words >> name;
      current = &all[name];
    } else if (current == nullptr) {
      continue;
    } else if (key == "cell") {
      current->hasCell = line.find("none") == std::string::npos;
      for (float& v : current->cell) words >> v;
    } else if (key == "symbol") {
      std::getline(words >> std::ws, current->symbol);
      if (current->symbol == "-") current->symbol.clear();
    } else if (key == "op") {
      current->operators.emplace_back();
      words >> current->operators.back();
    } else if (key != "ops" && key != "atoms") {
      ReferenceAtom a;
      a.label = key;
      words >> a.element >> a.xyz[0] >> a.xyz[1] >> a.xyz[2] >> a.weight >> a.b;
      current->atoms.push_back(a);
    }
  }
  return all;
}

}  // namespace ket::test
