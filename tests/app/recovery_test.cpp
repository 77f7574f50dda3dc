#include "app_harness.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vortema::testing {
namespace {

class AppRecovery : public AppTest {};

TEST_F(AppRecovery, KilledWebProcessGivesBackAFreshWorkingPageEveryTime) {
  const std::string probe = session.ready_for_typing(window);
  session.type_and_enter(window, "Before");
  std::string last = session.wait_for_clipboard_change(probe);
  ASSERT_NE(last.find("**Before**"), std::string::npos) << last;

  // The second death comes soon after the first, and is reloaded as well.
  for (const char *name : {"Again", "AndAgain"}) {
    const auto killed = session.web_processes();
    ASSERT_FALSE(killed.empty());
    for (const int pid : killed) {
      kill(pid, SIGKILL);
    }
    // Enter draws again once the page is back.
    std::string drawn = last;
    poll_until(
        [&] {
          session.type_and_enter(window, "");
          drawn = session.wait_for_clipboard_change(last, 1s);
          return drawn != last;
        },
        25s, 250ms);
    // It came back fresh: an empty project field, focused.
    ASSERT_NE(drawn.find("refactor the project using"), std::string::npos)
        << "after killing it before " << name << ": " << drawn;
    session.type_and_enter(window, name);
    last = session.wait_for_clipboard_change(drawn);
    ASSERT_NE(last.find("refactor **" + std::string(name) + "** using"),
              std::string::npos)
        << last;
  }
  EXPECT_EQ(session.app->wait_for_exit(0ms), std::nullopt);
}

} // namespace
} // namespace vortema::testing
