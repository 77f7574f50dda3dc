// The copied text stays on the clipboard: while the app runs, with or without
// a clipboard manager, and after it exits where a manager runs.
#include "app_harness.h"
#include "prompt_text.h"

#include <gtest/gtest.h>

#include <thread>

namespace vortema::testing {
namespace {

using testbed::prompt_opening;

// How the test clipboard manager answers a hand-over request.
enum class Answer { at_once, slowly, never };

// The test clipboard manager, running until the object goes away.
class ClipboardManager {
public:
  ClipboardManager(const EnvironmentChanges &env, Answer answer)
      : process_({.argv = {SAVE_TARGETS_MANAGER, option(answer)},
                  .environment = {{"DISPLAY", env.at("DISPLAY")}},
                  .flags = G_SUBPROCESS_FLAGS_STDOUT_PIPE}) {
    if (process_.read_line() != "ready") {
      throw std::runtime_error("the test clipboard manager did not start");
    }
  }

  // Waits until the manager is asked to take the clipboard over.
  bool asked() { return process_.read_line() == "asked"; }

private:
  static std::string option(Answer answer) {
    switch (answer) {
    case Answer::slowly:
      return "--slow";
    case Answer::never:
      return "--hang";
    case Answer::at_once:
      break;
    }
    return "--at-once";
  }

  testbed::ChildProcess process_;
};

// A session with a clipboard manager, which starts before the app; then the
// app, its window shown and its page painted.
struct SessionWithManager {
  explicit SessionWithManager(Answer answer)
      : manager(session.env, answer), x(session.xvfb.display()),
        window(session.start(x)) {}

  AppSession session;
  ClipboardManager manager;
  XConnection x;
  const Window window;
};

TEST(AppClipboard, WithoutManagerTheTextIsStillThereFiveSecondsLater) {
  AppSession session;
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);

  session.type_and_enter(window, "Stays");
  const std::string copied = session.wait_for_clipboard_change("");
  ASSERT_TRUE(copied.starts_with(prompt_opening)) << copied;
  std::this_thread::sleep_for(5s);
  EXPECT_EQ(session.clipboard(), copied);
}

// Every way of closing the window: the window manager's close request and
// the two keys for it.
struct WayToClose {
  const char *name;
  const char *keys; // nullptr: a WM_DELETE_WINDOW request
};

class ClosingWithManager : public ::testing::TestWithParam<WayToClose> {};

TEST_P(ClosingWithManager, EndsWithStatusZeroAndTheManagerKeepsTheText) {
  SessionWithManager run(Answer::at_once);
  auto &[session, manager, x, window] = run;

  session.type_and_enter(window, "Handover");
  const std::string copied = session.wait_for_clipboard_change("");
  ASSERT_TRUE(copied.starts_with(prompt_opening)) << copied;
  if (GetParam().keys == nullptr) {
    x.request_close(window);
  } else {
    ASSERT_EQ(
        run_command_or_fail({"xdotool", "key", GetParam().keys}, session.env)
            .exit_status,
        0);
  }
  EXPECT_EQ(session.app->wait_for_exit(2s), 0);
  EXPECT_EQ(session.app->standard_error(), "");
  EXPECT_EQ(session.clipboard(), copied);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingWithManager,
                         ::testing::Values(WayToClose{"CloseRequest", nullptr},
                                           WayToClose{"CtrlQ", "ctrl+q"},
                                           WayToClose{"CtrlW", "ctrl+w"}),
                         [](const auto &info) { return info.param.name; });

// The close comes while the manager is still on its way to fetch the text:
// the exit waits for it.
TEST(AppClipboard, ACloseRightAfterACopyWaitsForTheManagersHandOver) {
  SessionWithManager run(Answer::slowly);
  auto &[session, manager, x, window] = run;

  session.type_and_enter(window, "Quick");
  ASSERT_TRUE(manager.asked());
  x.request_close(window);
  EXPECT_EQ(session.app->wait_for_exit(2s), 0);
  const std::string kept = session.clipboard();
  EXPECT_TRUE(kept.starts_with(prompt_opening)) << kept;
  EXPECT_NE(kept.find("**Quick**"), std::string::npos) << kept;
}

// Where a manager runs to take the text over (X11), the clipboard offers the
// target of that hand-over along with the text. This manager never takes it,
// so that the app itself answers.
TEST(AppClipboard, OffersTheTextAndTheHandOverTargetToAManager) {
  SessionWithManager run(Answer::never);
  auto &[session, manager, x, window] = run;
  session.type_and_enter(window, "Targets");
  ASSERT_NE(session.wait_for_clipboard_change(""), "");
  const std::string targets =
      run_command_or_fail(
          {"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"},
          session.env)
          .output;
  for (const char *target :
       {"UTF8_STRING", "text/plain;charset=utf-8", "SAVE_TARGETS"}) {
    EXPECT_NE(targets.find(std::string(target) + "\n"), std::string::npos)
        << target << " not in:\n"
        << targets;
  }
}

TEST(AppClipboard, HungManagerHoldsUpNeitherCopiesNorTheExit) {
  SessionWithManager run(Answer::never);
  auto &[session, manager, x, window] = run;

  session.type_and_enter(window, "First");
  const std::string first = session.wait_for_clipboard_change("");
  ASSERT_TRUE(first.starts_with(prompt_opening)) << first;
  session.type_and_enter(window, "");
  const std::string second = session.wait_for_clipboard_change(first);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.starts_with(prompt_opening)) << second;

  x.request_close(window);
  // A blocking hand-over would hold the exit for GTK's 10 s store timeout.
  EXPECT_EQ(session.app->wait_for_exit(2s), 0);
}

} // namespace
} // namespace vortema::testing
