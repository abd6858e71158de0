// The entry points of the fuzz targets, shared with the test that replays their inputs: each takes
// one input as bytes, hands it to the program's own readers as a file, and returns. A run that
// ends through the fatal stop has answered the input; only a crash, a hang or a sanitizer report
// is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ket::fuzz {

// Once per process, before the first input: the installation files, the run's tables, and
// scratch_directory (created when missing) for the input files, the listing and the work files.
void PrepareFuzzRun(const std::string& scratch_directory);

// A directive file: parsed, then the sub-directives of each of its data jobs read and checked.
void RunDirectiveInput(const std::uint8_t* data, std::size_t size);
// A reflection file for the data job of a small cubic structure. The first line of the input is
// one more data sub-directive, normally the layout ("form (3i4,2f8.2)", "form free", "form gues")
// or "spac auto"; the rest is the file, which the whole data job reads.
void RunReflectionInput(const std::uint8_t* data, std::size_t size);
// An MTZ file: the program's check of the file, the reader's header and column checks with the
// labels it chooses itself, every row, and the close.
void RunMtzInput(const std::uint8_t* data, std::size_t size);
// A structure file. The first line of the input is the file's extension, which chooses the format
// (cif, pdb, res, fra, xyz, zmt, mol, mol2, mop); the rest is the file, which the import door reads
// as the import job does. An input whose first line is no such extension is passed over.
void RunStructureInput(const std::uint8_t* data, std::size_t size);

}  // namespace ket::fuzz
