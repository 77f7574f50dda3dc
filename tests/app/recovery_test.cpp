#include "app_harness.h"

#include "prompt_text.h"
#include "reload_backoff.h"

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

namespace vortema::testing {
namespace {

class AppRecovery : public AppTest {};

// Whether `text` is a prompt that a draw put on the clipboard (a read of the
// clipboard fails while the app is busy starting a web process).
bool is_prompt(const std::string &text) {
  return text.starts_with(testbed::prompt_opening);
}

// The Enters typed while the page was away come to it all at once when it is
// back, and each draws: the last of those draws after `drawn`, once no other
// has come for a second.
std::string last_of_the_held_draws(AppSession &session, std::string drawn) {
  for (;;) {
    std::string next = session.wait_for_clipboard_change(drawn, 1s);
    if (next == drawn || !is_prompt(next)) {
      return drawn;
    }
    drawn = std::move(next);
  }
}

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
          return drawn != last && is_prompt(drawn);
        },
        25s, 250ms);
    drawn = last_of_the_held_draws(session, drawn);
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

TEST_F(AppRecovery, AWebProcessThatDiesAfterEveryLoadIsGivenUpOn) {
  // How many deaths in a row the app loads its page again after.
  int reloads = 0;
  while (reload_delay(reloads + 1)) {
    ++reloads;
  }
  const auto longest_delay = *reload_delay(reloads);
  // The page's web process dies each time the page is up: when Enter draws.
  std::string last = session.ready_for_typing(window);
  int deaths = 0;
  while (deaths <= reloads + 1) {
    const bool up = poll_until(
        [&] {
          session.type_and_enter(window, "");
          const std::string drawn = session.wait_for_clipboard_change(last, 1s);
          if (drawn == last || !is_prompt(drawn)) {
            return false;
          }
          last = drawn;
          return true;
        },
        longest_delay + 10s, 0ms);
    if (!up) {
      break;
    }
    // It dies once it has drawn for every Enter it got, or a draw that came
    // after its death would pass for the next page, whose web process would
    // then be killed as it starts (which ends the app: WebKit cannot start a
    // web process that dies before it has said who it is).
    last = last_of_the_held_draws(session, last);
    for (const int pid : session.web_processes()) {
      kill(pid, SIGKILL);
    }
    ++deaths;
  }
  EXPECT_EQ(deaths, reloads + 1)
      << "the page came back after each of " << deaths << " deaths";
  ASSERT_EQ(session.app->wait_for_exit(0ms), std::nullopt)
      << session.app->standard_error();
  EXPECT_TRUE(x.is_viewable(window));
}

} // namespace
} // namespace vortema::testing
