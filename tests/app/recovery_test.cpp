#include "app_harness.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vortema::testing {
namespace {

class AppRecovery : public AppTest {};

TEST_F(AppRecovery, KilledWebProcessGivesBackAFreshWorkingPage) {
  const std::string probe = session.ready_for_typing(window);
  session.type_and_enter(window, "Before");
  const std::string first = session.wait_for_clipboard_change(probe);
  ASSERT_NE(first.find("**Before**"), std::string::npos) << first;

  const auto killed = session.web_processes();
  ASSERT_FALSE(killed.empty());
  for (const int pid : killed) {
    kill(pid, SIGKILL);
  }
  // Enter draws again once the page is back.
  std::string second = first;
  poll_until(
      [&] {
        session.type_and_enter(window, "");
        second = session.wait_for_clipboard_change(first, 1s);
        return second != first;
      },
      25s, 250ms);
  // It came back fresh: an empty project field, focused.
  EXPECT_NE(second.find("refactor the project using"), std::string::npos)
      << second;
  session.type_and_enter(window, "After");
  const std::string third = session.wait_for_clipboard_change(second);
  EXPECT_NE(third.find("refactor **After** using"), std::string::npos) << third;
  EXPECT_EQ(session.app->wait_for_exit(0ms), std::nullopt);
}

} // namespace
} // namespace vortema::testing
