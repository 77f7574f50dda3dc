// What runs while the app runs: the app itself, one web process for its page
// and one network process, and nothing else.
#include "app_harness.h"

#include "process_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

class AppProcesses : public AppTest {};

TEST_F(AppProcesses, AreTheAppAWebProcessAndANetworkProcess) {
  ASSERT_EQ(session.web_processes().size(), 1u);
  std::vector<std::string> names;
  for (const int pid : testbed::process_tree(session.app->pid())) {
    names.push_back(testbed::process_name(pid));
  }
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"WebKitNetworkPr",
                                             web_process_name, "vortema"}));
}

} // namespace
} // namespace vortema::testing
