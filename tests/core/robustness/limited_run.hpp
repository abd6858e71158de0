// Runs code, or the built program, in a child process under a time limit and a memory limit, so
// that a crash, a hang or a memory blow-up on hostile input fails one test instead of ending the
// test run; and reads what such a run left: error messages, numbers that should never be printed,
// sanitizer reports.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ket::test {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Under the address sanitizer: 1 when memory that the run allocated is no longer reachable. A
// child leaves through _exit, where the sanitizer's own check at exit does not run.
inline int LeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check();
#else
  return 0;
#endif
}

inline constexpr double kRunSeconds = 10.0;
// Address space of a child in a plain build. The address sanitizer reserves terabytes of address
// space, so there the limit is on resident memory, with room for its shadow and quarantine.
inline constexpr long kAddressSpaceMegabytes = 200;
inline constexpr long kSanitizerResidentMegabytes = 1024;

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ChildEnd {
  bool exited = false;
  int exit_status = 0;
  int signal = 0;
  bool timed_out = false;
  bool over_memory = false;
  std::string output;  // the child's standard output and error

  std::string Describe() const {
    if (timed_out) return "killed after " + std::to_string(static_cast<int>(kRunSeconds)) + " s";
    if (over_memory) return "killed above " + std::to_string(kSanitizerResidentMegabytes) + " MB resident";
    if (!exited) return "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit status " + std::to_string(exit_status);
  }
};

inline long ResidentMegabytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// Runs body in a child process whose standard output and error go to output_file; the child exits
// with body's result.
inline ChildEnd RunInChild(const std::function<int()>& body, const fs::path& output_file) {
  std::fflush(nullptr);
  // A forked child starts with the parent's resident pages; the limit is on what it adds to them.
  const long inherited = kAddressSanitizer ? ResidentMegabytes(getpid()) : 0;
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    if (!kAddressSanitizer) {
      const rlim_t bytes = static_cast<rlim_t>(kAddressSpaceMegabytes) * 1024 * 1024;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    _exit(body());
  }
  ChildEnd end;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kRunSeconds) {
      end.timed_out = true;
    } else if (kAddressSanitizer && ResidentMegabytes(child) > inherited + kSanitizerResidentMegabytes) {
      end.over_memory = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    break;
  }
  end.exited = WIFEXITED(status);
  end.exit_status = end.exited ? WEXITSTATUS(status) : 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  end.output = Slurp(output_file);
  return end;
}

// The built program run in directory with the arguments, as a user runs it: HOME an empty
// directory of its own, no display.
inline ChildEnd RunProgram(const fs::path& directory, const std::vector<std::string>& args) {
  const fs::path home = directory / ".home";
  fs::create_directories(home);
  return RunInChild(
      [&] {
        if (chdir(directory.c_str()) != 0) return 120;
        std::vector<std::string> env_text;
        for (char** e = environ; *e != nullptr; ++e) {
          const std::string entry = *e;
          if (entry.rfind("HOME=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
              entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env_text.push_back(entry);
        }
        env_text.push_back("HOME=" + home.string());
        std::vector<char*> envp;
        for (std::string& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_text{KET_PROGRAM};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(KET_PROGRAM, argv.data(), envp.data());
        return 121;
      },
      directory / ".terminal");
}

// The output files (".out") that a run left in directory, one after the other.
inline std::string OutputFiles(const fs::path& directory) {
  std::string text;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().extension() == ".out") text += Slurp(entry.path());
  return text;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool HasSanitizerReport(const std::string& text) {
  return text.find("runtime error:") != std::string::npos ||
         text.find("ERROR: AddressSanitizer") != std::string::npos ||
         text.find("ERROR: LeakSanitizer") != std::string::npos;
}

// The paragraphs (runs of non-blank lines) that report an error. Not counted: the closing banner
// "... ends in error", and the list of support files missing from the build tree that every run
// prints on the terminal.
inline std::vector<std::string> ErrorParagraphs(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::string> paragraphs;
  std::string paragraph;
  bool reports_error = false;
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    const std::string line = i < lines.size() ? lines[i] : std::string();
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (reports_error) paragraphs.push_back(paragraph);
      paragraph.clear();
      reports_error = false;
      continue;
    }
    paragraph += line + "\n";
    const bool missing_files = line.find("***** ERROR *****") != std::string::npos && i + 1 < lines.size() &&
                               lines[i + 1].find("Missing files:") != std::string::npos;
    const bool error_word = line.find("ERROR") != std::string::npos || line.find("Error") != std::string::npos ||
                            line.find("error") != std::string::npos;
    if (error_word && !missing_files && line.find("ends in error") == std::string::npos) reports_error = true;
  }
  return paragraphs;
}

inline bool IsNumber(const std::string& token) {
  bool digit = false;
  for (char c : token) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (c != '.' && c != '-' && c != '+')
      return false;
  }
  return digit;
}

// Lines of a listing with a number that a finished run must never print: NaN, an infinity, or a
// numeric field filled with '*' because the value did not fit. Stars that frame boxes, draw plots
// or write powers ("E**2") are not numbers: a run of stars counts when it touches a number
// ("-*****", "12.5***") or, four or more wide, stands as a field beside one ("***** - 0.54").
inline std::vector<std::string> BrokenNumberLines(const std::string& listing) {
  std::vector<std::string> broken;
  for (const std::string& line : Lines(listing)) {
    bool bad = false;
    std::string word;
    for (std::size_t i = 0; i <= line.size() && !bad; ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      bad = word == "nan" || word == "inf" || word == "infinity";
      word.clear();
    }
    std::vector<std::string> tokens;
    std::istringstream words(line);
    for (std::string t; words >> t;) tokens.push_back(t);
    for (std::size_t t = 0; t < tokens.size() && !bad; ++t) {
      const std::string& token = tokens[t];
      const std::size_t first = token.find("***");
      if (first == std::string::npos) continue;
      const std::size_t last = token.find_last_of('*');
      auto numeric = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
      };
      const bool touches = (first > 0 && numeric(token[first - 1])) ||
                           (last + 1 < token.size() &&
                            (std::isdigit(static_cast<unsigned char>(token[last + 1])) || token[last + 1] == '.'));
      const bool whole_field = token.find_first_not_of('*') == std::string::npos && token.size() >= 4;
      std::size_t next = t + 1;
      if (next < tokens.size() && tokens[next] == "-") ++next;
      const bool beside_number = (t > 0 && IsNumber(tokens[t - 1])) || (next < tokens.size() && IsNumber(tokens[next]));
      bad = touches || (whole_field && beside_number);
    }
    if (bad) broken.push_back(line);
  }
  return broken;
}

// What every run on hostile input must do: end by itself within the limits, without a signal,
// without a sanitizer report and without running out of memory; then either end in error with a
// message that says so, or end OK with a listing free of broken numbers.
inline void ExpectCleanEnd(const ChildEnd& end, const fs::path& directory) {
  const std::string listing = OutputFiles(directory);
  ASSERT_TRUE(end.exited) << end.Describe() << "\n" << end.output << listing;
  EXPECT_FALSE(HasSanitizerReport(end.output)) << end.output;
  // Under the memory limit an allocation that fails is the program reaching for more than a small
  // input can need.
  EXPECT_EQ((listing + end.output).find("Allocation error"), std::string::npos) << listing;
  if (end.exit_status == 0) {
    EXPECT_NE(listing.find(" ends OK"), std::string::npos) << listing;
    const std::vector<std::string> broken = BrokenNumberLines(listing);
    EXPECT_TRUE(broken.empty()) << "an OK run printed broken numbers:\n" << ::testing::PrintToString(broken);
  } else {
    // The message goes to the output file; when there is none, to the terminal.
    const std::string text = listing.empty() ? end.output : listing;
    EXPECT_FALSE(ErrorParagraphs(text).empty()) << end.Describe() << ", no error message:\n" << text;
  }
}

// A parameterised case that works in a scratch directory of its own, dir_, removed afterwards.
template <class Case>
class ScratchCase : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ket_robustness_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A case's Name() as gtest takes it: letters, digits and underscores only.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string clean;
  for (char c : info.param.Name()) clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return clean;
}

// The cases whose Name() is (known true) or is not (known false) in known_failing.
template <class Case>
std::vector<Case> KnownFailing(const std::vector<Case>& cases, const std::set<std::string>& known_failing, bool known) {
  std::vector<Case> selected;
  for (const Case& c : cases)
    if ((known_failing.count(c.Name()) != 0) == known) selected.push_back(c);
  return selected;
}

}  // namespace ket::test

// Instantiates the fixture for the cases under prefix, except those named in known_failing: they
// go under a prefix that begins with DISABLED_, gtest's own switch. They run only with
// --gtest_also_run_disabled_tests and ctest lists them as disabled, until the fault they show is
// mended and their names leave the list.
#define KET_INSTANTIATE_CASES(prefix, fixture, cases, known_failing)                                    \
  INSTANTIATE_TEST_SUITE_P(prefix, fixture,                                                             \
                           ::testing::ValuesIn(::ket::test::KnownFailing(cases, known_failing, false)), \
                           ::ket::test::CaseName<fixture::ParamType>);                                  \
  INSTANTIATE_TEST_SUITE_P(DISABLED_KnownFailing, fixture,                                              \
                           ::testing::ValuesIn(::ket::test::KnownFailing(cases, known_failing, true)),  \
                           ::ket::test::CaseName<fixture::ParamType>)
