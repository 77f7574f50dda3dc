// A draw in the real app on Wayland, read by other programs through the
// compositor (wl-paste).
#include "app_harness.h"
#include "headless_sway.h"
#include "whole_prompt.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

namespace vortema::testing {
namespace {

// The text types GTK offers for a text.
const std::set<std::string> text_types = {"text/plain;charset=utf-8",
                                          "UTF8_STRING",
                                          "COMPOUND_TEXT",
                                          "TEXT",
                                          "text/plain",
                                          "STRING"};

std::vector<std::string> offered_types(const HeadlessSway &sway) {
  const auto listed =
      run_command_or_fail({"wl-paste", "--list-types"}, sway.wayland_client());
  EXPECT_EQ(listed.exit_status, 0);
  std::vector<std::string> types;
  std::istringstream lines(listed.output);
  for (std::string line; std::getline(lines, line);) {
    types.push_back(line);
  }
  return types;
}

struct DrawnOnWayland : ::testing::Test {
  HeadlessSway sway;
  std::optional<AppProcess> app;
  std::string mandate;

  void SetUp() override {
    app.emplace(sway.wayland_client());
    ASSERT_TRUE(sway.wait_for_window(app_title)) << app->standard_error();
    const auto clipboard = [this] { return sway.wayland_clipboard(); };
    const std::string probe = ready_for_typing(sway, clipboard);
    sway.type_and_enter("Project Falcon");
    mandate = wait_for_change(clipboard, probe);
    expect_whole_prompt(mandate, "Project Falcon");
  }
};

TEST_F(DrawnOnWayland, TheWholeMandateIsOnTheClipboardAndStillThereLater) {
  // The app keeps offering the text while it runs.
  std::this_thread::sleep_for(5s);
  EXPECT_EQ(sway.wayland_clipboard(), mandate);
  EXPECT_EQ(app->standard_error(), "");
}

TEST_F(DrawnOnWayland, OnlyTextTypesAreOfferedAndEachAnswers) {
  const auto types = offered_types(sway);
  EXPECT_FALSE(types.empty());
  for (const auto &type : types) {
    EXPECT_TRUE(text_types.contains(type)) << type;
  }
  for (const auto *utf8 : {"text/plain;charset=utf-8", "UTF8_STRING"}) {
    EXPECT_NE(std::find(types.begin(), types.end(), utf8), types.end()) << utf8;
  }

  // A clipboard history tool asks for every offered type in turn, and may
  // ask for the hand-over target first. No request may stall the clipboard:
  // every one ends (run_command_or_fail fails the test if not), and the text is
  // still whole after each. Once one has stalled, the rest would only wait too.
  std::vector<std::string> asked = {"SAVE_TARGETS"};
  asked.insert(asked.end(), types.begin(), types.end());
  for (const auto &type : asked) {
    run_command_or_fail({"wl-paste", "--no-newline", "--type", type},
                        sway.wayland_client(), 10s);
    for (const auto *utf8 : {"text/plain;charset=utf-8", "UTF8_STRING"}) {
      EXPECT_EQ(
          run_command_or_fail({"wl-paste", "--no-newline", "--type", utf8},
                              sway.wayland_client(), 10s)
              .output,
          mandate)
          << "after asking for " << type;
    }
    if (HasFailure()) {
      break;
    }
  }
}

} // namespace
} // namespace vortema::testing
