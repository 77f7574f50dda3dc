// Keys typed into the window the moment it shows, before the page has
// loaded, reach the project field whole and in order.
#include "app_harness.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

class AppEarlyTyping : public ::testing::Test {
protected:
  AppSession session;
  XConnection x{session.xvfb.display()};
};

TEST_F(AppEarlyTyping, ANameTypedAsTheWindowMapsArrivesWhole) {
  const std::string before = session.clipboard();
  session.app.emplace(session.env);
  const auto window = x.wait_for_window(app_title, 20s, 1ms);
  ASSERT_TRUE(window) << session.app->standard_error();
  session.type_and_enter(*window, "Checkout Service");
  const std::string copied = session.wait_for_clipboard_change(before);
  EXPECT_NE(copied.find("**Checkout Service**"), std::string::npos) << copied;
  x.request_close(*window);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

} // namespace
} // namespace vortema::testing
