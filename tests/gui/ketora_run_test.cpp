// Runs the built program as a user would, without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KetoraRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ket_run_" + std::to_string(getpid()));
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "work" / "sub");
    std::ofstream(root_ / "work" / "sub" / "job.ket") << "%structure job\n%end\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Exit status of ketora run in the work directory with args; stdout and stderr kept.
  int Run(const std::vector<std::string>& args, const std::string& home) {
    pid_t child = fork();
    if (child == 0) {
      if (chdir((root_ / "work").c_str()) != 0) _exit(120);
      int out = open((root_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open((root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<std::string> env_text{"HOME=" + home, "PATH=/usr/bin:/bin"};
      std::vector<char*> argv{const_cast<char*>(KET_PROGRAM)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& e : env_text) envp.push_back(e.data());
      envp.push_back(nullptr);
      execve(KET_PROGRAM, argv.data(), envp.data());
      _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    stdout_ = Slurp(root_ / "stdout");
    stderr_ = Slurp(root_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
  std::string stdout_, stderr_;
};

TEST_F(KetoraRun, HeadlessRunFromTheParentDirectory) {
  // The directive file names only jobs of this build: the run ends OK.
  std::ofstream(root_ / "work" / "sub" / "job.ket")
      << "%structure job\n%job  A small run\n%nowindow\n%hydrogen\n some line\n%end\n";
  EXPECT_EQ(Run({"sub/job.ket"}, (root_ / "home").string()), 0) << stderr_;
  EXPECT_NE(stderr_.find(" Ketora will go on without graphics.  \n Results will be written in the file   \n"
                         "         job.out\n"),
            std::string::npos)
      << stderr_;
  EXPECT_NE(stderr_.find(" Ketora ends OK on: job\n KetoraBye\n"), std::string::npos) << stderr_;
  // The output file lies in the working directory, the directive file was found through sub/.
  const std::string output = Slurp(root_ / "work" / "job.out");
  EXPECT_NE(output.find(" " + std::string(78, '*') + "\n A small run\n"), std::string::npos) << output;
  EXPECT_NE(output.find(" Used commands & directives:"), std::string::npos) << output;
  EXPECT_NE(output.find(" Files used in Ketora:"), std::string::npos);
  EXPECT_NE(output.find("     5    instruction input file           "), std::string::npos);
  EXPECT_NE(output.find("     6    printer output file              job.out"), std::string::npos);
  EXPECT_NE(output.find("Elapsed time:"), std::string::npos);
  EXPECT_NE(output.find(" Ketora ends OK on: job\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("ERROR: In Ket.xen"), std::string::npos);  // the installed release matches
  EXPECT_FALSE(fs::exists(root_ / "work" / "sub" / "job.out"));
  // The run is recorded in the per-user configuration, and so is the structure among the recent ones.
  std::ifstream config(root_ / "home" / ".ketora" / "Ketora-17.10.cfg");
  std::vector<std::string> lines;
  for (std::string line; std::getline(config, line) && lines.size() < 14;) lines.push_back(line);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5], (root_ / "work").string());
  EXPECT_EQ(lines[6], "sub/job");
  EXPECT_EQ(lines[7], "job.out");
  EXPECT_EQ(lines[13], (root_ / "work" / "job.bin").string());
  EXPECT_TRUE(fs::exists(root_ / "home" / ".ketora" / "Ketora.log"));
}

TEST_F(KetoraRun, JobsNotInThisBuildEndTheRunInError) {
  std::ofstream(root_ / "work" / "sub" / "job.ket") << "%structure job\n%nowindow\n%lsq\n%end\n";
  EXPECT_EQ(Run({"sub/job.ket", "res.out"}, (root_ / "home").string()), 1);
  EXPECT_NE(stderr_.find("   At "), std::string::npos);
  EXPECT_NE(stderr_.find(" Ketora ends in error: check output file or Ketora.log\n KetoraBye\n"), std::string::npos)
      << stderr_;
  const std::string output = Slurp(root_ / "work" / "res.out");
  EXPECT_NE(output.find("Job %lsq is not available in this build"), std::string::npos) << output;
  EXPECT_NE(output.find(" Ketora ends in error\n"), std::string::npos);

  // An error already shown in a box (-2): the end line comes without the clock.
  std::ofstream(root_ / "work" / "sub" / "job.ket") << "%structure job\n%nowindow\n%frobnicate\n%end\n";
  EXPECT_EQ(Run({"sub/job.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(stderr_.find("\n   Ketora ends in error: check output file or Ketora.log\n"), std::string::npos) << stderr_;
  EXPECT_NE(Slurp(root_ / "work" / "job.out").find("Error in command %%frobnicate"), std::string::npos);

  std::ofstream(root_ / "work" / "sub" / "job.ket") << "%structure job\n%data\n";
  EXPECT_EQ(Run({"sub/job.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(Slurp(root_ / "work" / "job.out").find(" No   %end or %continue   command specified!"), std::string::npos);
}

TEST_F(KetoraRun, FailuresExitNonZero) {
  EXPECT_EQ(Run({"missing.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(stderr_.find("       ******** Error ******** \n"), std::string::npos);
  EXPECT_NE(stderr_.find(" ends in error"), std::string::npos);

  std::ofstream(root_ / "plain") << "x\n";
  EXPECT_EQ(Run({"sub/job.ket"}, (root_ / "plain").string()), 255);
  EXPECT_NE(stdout_.find("KETCFGDIR"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "work" / "job.out"));
}

}  // namespace
