// Runs the bundled protein example (native amplitudes from an MTZ file) through the built program,
// headless, and checks the input summary of the data job.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MtzExample, ProteinNativeAmplitudesFromAnMtzFile) {
  const fs::path root = fs::temp_directory_path() / ("ket_mtz_example_" + std::to_string(getpid()));
  fs::create_directories(root / "home");
  for (const char* name : {"rnase.ket", "rnase25_Nat_Derivs.mtz"})
    fs::copy_file(fs::path(KET_SOURCE_DIR) / "examples" / "rnase" / name, root / name);
  const std::string command = "cd '" + root.string() + "' && env -i HOME='" + (root / "home").string() +
                              "' PATH=/usr/bin:/bin '" + KET_PROGRAM + "' rnase.ket >stdout 2>stderr";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(root / "stderr");
  const std::string out = Slurp(root / "rnase.out");
  // Cell and group from the file's header; the native column of four datasets; nothing merged.
  for (const char* line :
       {"         a =  64.897         b =  78.323         c =  38.792\n",
        "                   Cell volume =    197176.94\n",
        "                    Number of atoms in asymmetric unit =  3024.00\n",
        "           7228  input Fobs reflections\n", "           7228  independent input reflections\n",
        "     25  31  15  maximum  h,k,l  values\n", "   49.97 - 2.50  resolution range (Angstrom)",
        "        % of completeness up to 2.50 Ang. resolution =  99.53\n", " Ketora ends OK on: rnase\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("Rint(F) ="), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
  fs::remove_all(root);
}

}  // namespace
