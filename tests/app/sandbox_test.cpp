// The page's web process runs in WebKit's sandbox: it shares neither the
// app's view of the file system, nor its network, nor its processes.
#include "app_harness.h"

#include "proc_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;

// The namespace of one kind ("mnt", "net", "pid") a process lives in, as
// the kernel names it ("mnt:[4026531841]").
std::string namespace_of(int pid, const char *kind) {
  std::error_code error;
  return fs::read_symlink(testbed::proc_folder(pid) / "ns" / kind, error)
      .string();
}

// The network interfaces a process sees.
std::vector<std::string> interfaces_of(int pid) {
  std::ifstream dev(testbed::proc_folder(pid) / "net" / "dev");
  std::vector<std::string> names;
  std::string line;
  for (int header = 0; header < 2 && std::getline(dev, line); ++header) {
  }
  while (std::getline(dev, line)) {
    const auto start = line.find_first_not_of(' ');
    names.push_back(line.substr(start, line.find(':') - start));
  }
  return names;
}

class AppSandbox : public AppTest {};

TEST_F(AppSandbox, WebProcessHasItsOwnMountNetworkAndProcessNamespaces) {
  const auto web = session.web_processes();
  ASSERT_EQ(web.size(), 1u);
  const int app = session.app->pid();
  for (const char *kind : {"mnt", "net", "pid"}) {
    const std::string own = namespace_of(web.front(), kind);
    EXPECT_NE(own, "") << kind;
    EXPECT_NE(own, namespace_of(app, kind)) << kind;
  }
  // Its own network holds the loopback interface alone.
  EXPECT_EQ(interfaces_of(web.front()), std::vector<std::string>{"lo"});
}

} // namespace
} // namespace vortema::testing
