#include "gui/program_start.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/start_records.hpp"
#include "gui/app_setup.hpp"

namespace ket {
namespace {

struct Scan {
  std::vector<std::string> args;
  int count;
  std::vector<std::string> stored;
  bool terminal, no_config;
};

TEST(ProgramStart, ArgumentScan) {
  const std::string long_name(300, 'n');
  const std::vector<Scan> cases{
      {{"ketora", "--sub", "job.ket"}, 2, {"ketora", "job.ket"}, false, false},
      {{"ketora", "job.ket", "--nocfg", "job.lst"}, 3, {"ketora", "job.ket", "job.lst"}, true, true},
      {{"ketora", "--subx", "--NOCFG"}, 3, {"ketora", "--subx", "--NOCFG"}, true, false},
      {{"ketora", "--sub", "a", "--sub"}, 2, {"ketora", "a"}, false, false},
      {{"ketora", long_name, "b"}, 3, {"ketora", long_name, "b"}, true, false},
      {{"k", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
       10,
       {"k", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       true,
       false},
  };
  for (const Scan& c : cases) {
    std::vector<const char*> argv;
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    AppSetup setup;
    scan_arguments(setup, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(CommandLineArgs.count, c.count) << c.args[1];
    for (std::size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(CommandLineArgs.args[i], c.stored[i]);
    EXPECT_EQ(setup.terminal_attached, c.terminal);
    EXPECT_EQ(setup.no_configuration, c.no_config);
    EXPECT_EQ(GuiControl.no_configuration, c.no_config ? 1 : 0);
  }
  CommandLineArgs = {};
  GuiControl = {};
}

}  // namespace
}  // namespace ket
