// A user's draw in the real app, read from the clipboard by another program.
#include "app_harness.h"

#include "whole_prompt.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

class AppDraw : public AppTest {};

TEST_F(AppDraw, EnterCopiesTheWholeMandateAndEnterAgainReplacesIt) {
  const std::string probe = session.ready_for_typing(window);

  session.type_and_enter(window, "Project Falcon");
  const std::string first = session.wait_for_clipboard_change(probe);
  expect_whole_prompt(first, "Project Falcon");

  // 34 fresh picks: the chance that all repeat is nil.
  session.type_and_enter(window, "");
  const std::string second = session.wait_for_clipboard_change(first);
  EXPECT_NE(second, first);
  expect_whole_prompt(second, "Project Falcon");
}

} // namespace
} // namespace vortema::testing
