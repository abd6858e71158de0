// Points unit 6 (the standard listing) at a temporary file for the life of the object, so that a
// test can read back exactly what the code printed.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/io/io_units.hpp"

namespace ket::test {

class ListingCapture {
 public:
  ListingCapture()
      : path_(std::filesystem::temp_directory_path() /
              ("ket_listing_" + std::to_string(getpid()) + "_" + std::to_string(++serial_))) {
    UnitOpenSpec how;
    how.status = "replace";
    opened_ = UnitOpen(6, path_.string(), how) == iostat::kOk;
  }
  ~ListingCapture() {
    UnitClose(6);
    std::filesystem::remove(path_);
  }
  ListingCapture(const ListingCapture&) = delete;
  ListingCapture& operator=(const ListingCapture&) = delete;

  bool opened() const { return opened_; }
  // Everything written to unit 6 so far.
  std::string Text() const {
    UnitFlush(6);
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  static inline int serial_ = 0;
  std::filesystem::path path_;
  bool opened_ = false;
};

}  // namespace ket::test
