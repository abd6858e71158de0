// Runs the built program as a user would, without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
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

  // Exit status of the program (ketora unless given) run in the work directory with args; stdout
  // and stderr kept.
  int Run(const std::vector<std::string>& args, const std::string& home, const std::string& program = KET_PROGRAM) {
    pid_t child = fork();
    if (child == 0) {
      if (chdir((root_ / "work").c_str()) != 0) _exit(120);
      int out = open((root_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open((root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<std::string> env_text{"HOME=" + home, "PATH=/usr/bin:/bin"};
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& e : env_text) envp.push_back(e.data());
      envp.push_back(nullptr);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    stdout_ = Slurp(root_ / "stdout");
    stderr_ = Slurp(root_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Copies the files of the bundled example into the work directory.
  void CopyExample(const std::string& name, const std::vector<std::string>& files) {
    for (const std::string& file : files)
      fs::copy_file(fs::path(KET_SOURCE_DIR) / "examples" / name / file, root_ / "work" / file,
                    fs::copy_options::overwrite_existing);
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

TEST_F(KetoraRun, BundledExampleReadsItsData) {
  for (const char* name : {"cuoac.ket", "cuoac.hkl"})
    fs::copy_file(fs::path(KET_SOURCE_DIR) / "examples" / "cuoac" / name, root_ / "work" / name);
  EXPECT_EQ(Run({"cuoac.ket"}, (root_ / "home").string()), 0) << stderr_;
  const std::string output = Slurp(root_ / "work" / "cuoac.out");
  EXPECT_NE(output.find(" Ketora : Data routine"), std::string::npos) << output;
  EXPECT_NE(output.find("2004  independent input reflections"), std::string::npos);
  EXPECT_NE(output.find(" Ketora ends OK on: cuoac\n"), std::string::npos);
  EXPECT_NE(stderr_.find(" Ketora ends OK on: cuoac\n KetoraBye\n"), std::string::npos);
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

  // Results that cannot be written are a failed run, whatever the jobs did.
  if (fs::exists("/dev/full")) {
    std::ofstream(root_ / "work" / "sub" / "job.ket") << "%structure job\n%nowindow\n%end\n";
    EXPECT_EQ(Run({"sub/job.ket", "/dev/full"}, (root_ / "home").string()), 1);
    EXPECT_NE(stderr_.find("the output file /dev/full could not be written"), std::string::npos) << stderr_;
  }

  std::ofstream(root_ / "plain") << "x\n";
  EXPECT_EQ(Run({"sub/job.ket"}, (root_ / "plain").string()), 255);
  EXPECT_NE(stdout_.find("KETCFGDIR"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "work" / "job.out"));
}

// A command line the run cannot work from ends in error with the usage, not in a run that does
// nothing and ends OK.
TEST_F(KetoraRun, UnusableCommandLinesExitNonZero) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"sub/job.ket", "job.lst", "more"},
                                               std::vector<std::string>{}}) {
    EXPECT_EQ(Run(args, (root_ / "home").string()), 1) << args.size();
    EXPECT_NE(stderr_.find(" Usage: ketora [DIRECTIVE_FILE[.ket] [OUTPUT_FILE]]\n"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find(" ends in error"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(root_ / "work" / "job.lst"));
}

// Arguments are paths of any length.
TEST_F(KetoraRun, ALongPathToTheDirectiveFileRuns) {
  fs::path dir = root_ / "work";
  std::string relative;
  for (int i = 0; i < 6; ++i) {
    const std::string part(50, static_cast<char>('a' + i));
    dir /= part;
    relative += part + "/";
  }
  fs::create_directories(dir);
  std::ofstream(dir / "long.ket") << "%structure long\n%nowindow\n%hydrogen\n%end\n";
  ASSERT_GT(relative.size(), 300u);
  EXPECT_EQ(Run({relative + "long.ket"}, (root_ / "home").string()), 0) << stderr_;
  EXPECT_NE(stderr_.find(" Ketora ends OK on: long\n"), std::string::npos) << stderr_;
}

// Devices are no input files: a directive or reflection file that is /dev/zero once kept one
// endless line in memory.
TEST_F(KetoraRun, DevicesAreRefusedAsInputFiles) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  fs::create_symlink("/dev/zero", root_ / "work" / "zero.ket");
  EXPECT_EQ(Run({"zero.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(stderr_.find("       zero.ket is not a regular file\n"), std::string::npos) << stderr_;

  CopyExample("cssncl3", {"cssncl3.ket"});
  fs::create_symlink("/dev/zero", root_ / "work" / "cssncl3.hkl");
  EXPECT_EQ(Run({"cssncl3.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(Slurp(root_ / "work" / "cssncl3.out").find("cssncl3.hkl is not a regular file"), std::string::npos);
}

// The files of a structure are written in the working directory: a structure name with a
// directory part ends the run before anything is written beside it.
TEST_F(KetoraRun, AStructureNameCannotLeaveTheWorkingDirectory) {
  CopyExample("cssncl3", {"cssncl3.ket", "cssncl3.hkl"});
  std::string directives = Slurp(root_ / "work" / "cssncl3.ket");
  directives.replace(directives.find("%structure cssncl3"), 18, "%structure ../escape");
  std::ofstream(root_ / "work" / "cssncl3.ket") << directives;
  EXPECT_EQ(Run({"cssncl3.ket"}, (root_ / "home").string()), 1);
  EXPECT_NE(Slurp(root_ / "work" / "cssncl3.out").find(" Structure name ../escape: the files of a structure"),
            std::string::npos);
  for (const fs::directory_entry& entry : fs::directory_iterator(root_))
    EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
}

// An installation that may only be read serves a data job, and the run opens none of its files
// for writing (root may write a read-only file, so the opens themselves are watched).
TEST_F(KetoraRun, AReadOnlyInstallationServesADataJob) {
  const fs::path installation = root_ / "installation";
  fs::create_directories(installation);
  fs::copy(fs::path(KET_PROGRAM).parent_path() / "files", installation / "files");
  fs::create_symlink(KET_PROGRAM, installation / "ketora");
  for (const fs::directory_entry& entry : fs::directory_iterator(installation / "files"))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const fs::perms readable_dir = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(installation / "files", readable_dir);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, (installation / "files").c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE), 0);

  CopyExample("cssncl3", {"cssncl3.ket", "cssncl3.hkl"});
  EXPECT_EQ(Run({"cssncl3.ket"}, (root_ / "home").string(), (installation / "ketora").string()), 0) << stderr_;
  EXPECT_NE(Slurp(root_ / "work" / "cssncl3.out").find("59  independent input reflections"), std::string::npos);

  std::string written;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
    for (char* p = events; p < events + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      written += std::string(reinterpret_cast<inotify_event*>(p)->name) + " ";
  close(watch);
  EXPECT_EQ(written, "");
  fs::permissions(installation / "files", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
