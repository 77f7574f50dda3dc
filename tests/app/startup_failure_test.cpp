// Start-up failures that only GTK or WebKit could cause, and a close
// requested while start-up is still running, reached through the start-up
// steps that the shell takes as a parameter.
#include "startup.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vortema {
namespace {

GtkWidget *no_window(GtkApplication *, GError **error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "no window today");
  return nullptr;
}

GtkBox *no_content_box(GtkWidget *) { return nullptr; }

GtkWidget *no_web_view(GtkBox *, const std::string &, PageMessageHandler,
                       GError **error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED,
                      "the web engine is missing");
  return nullptr;
}

// The close of the window is requested, and the main loop runs, before the
// web view is built.
GtkWidget *web_view_after_a_close_request(GtkBox *box,
                                          const std::string &page_text,
                                          PageMessageHandler on_message,
                                          GError **error) {
  gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(box))));
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return standard_swap_points().create_web_view(box, page_text,
                                                std::move(on_message), error);
}

// The close of the window is requested just before the web view is built,
// so that it arrives while the web view's request filter is compiled.
GtkWidget *web_view_during_a_close_request(GtkBox *box,
                                           const std::string &page_text,
                                           PageMessageHandler on_message,
                                           GError **error) {
  gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(box))));
  return standard_swap_points().create_web_view(box, page_text,
                                                std::move(on_message), error);
}

class StartupFailure : public ::testing::Test {
protected:
  // One X server for the suite; the re-executed death test children find it
  // through the environment instead of starting their own.
  static void SetUpTestSuite() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char *display = std::getenv("VORTEMA_TEST_DISPLAY")) {
      setenv("DISPLAY", display, 1);
      return;
    }
    xvfb_ = std::make_unique<testbed::Xvfb>();
    setenv("VORTEMA_TEST_DISPLAY", xvfb_->display().c_str(), 1);
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  static void TearDownTestSuite() { xvfb_.reset(); }

  static std::unique_ptr<testbed::Xvfb> xvfb_;
};

std::unique_ptr<testbed::Xvfb> StartupFailure::xvfb_;

TEST_F(StartupFailure, WindowThatCannotBeCreatedIsFatalWithItsPlace) {
  StartupSwapPoints steps = standard_swap_points();
  steps.create_window = no_window;
  EXPECT_EXIT(
      run_app(steps), ::testing::ExitedWithCode(101),
      "^vortema: [^\n]*src/shell/startup\\.cpp:[0-9]+:[0-9]+: the window "
      "could not be created: no window today\n$");
}

TEST_F(StartupFailure, MissingContentBoxIsFatalWithItsPlace) {
  StartupSwapPoints steps = standard_swap_points();
  steps.content_box = no_content_box;
  EXPECT_EXIT(
      run_app(steps), ::testing::ExitedWithCode(101),
      "^vortema: [^\n]*src/shell/startup\\.cpp:[0-9]+:[0-9]+: the window "
      "has no content box\n$");
}

TEST_F(StartupFailure, WebViewThatCannotBeBuiltEndsWithStatusOne) {
  StartupSwapPoints steps = standard_swap_points();
  steps.create_web_view = no_web_view;
  // As main() does with what start-up returns.
  EXPECT_EXIT(std::exit(run_app(steps)), ::testing::ExitedWithCode(1),
              "^Error: the web engine is missing\n$");
}

// The window is not destroyed under start-up's feet: the close ends the app
// as any other close does.
TEST_F(StartupFailure, ACloseRequestedWhileStartingEndsWithStatusZero) {
  StartupSwapPoints steps = standard_swap_points();
  steps.create_web_view = web_view_after_a_close_request;
  EXPECT_EXIT(std::exit(run_app(steps)), ::testing::ExitedWithCode(0), "^$");
}

// The close waits until start-up is done, which leaves no scratch folder of
// the request filter behind.
TEST_F(StartupFailure,
       ACloseRequestedWhileTheFilterIsMadeLeavesNoFolderBehind) {
  // The death test's child runs this test again up to its statement: it
  // finds the temporary folder through the environment.
  const char *inherited = std::getenv("VORTEMA_TEST_TMPDIR");
  g_autofree gchar *made =
      inherited != nullptr ? nullptr
                           : g_dir_make_tmp("vortema-startup-XXXXXX", nullptr);
  const std::string scratch = inherited != nullptr ? inherited : made;
  setenv("VORTEMA_TEST_TMPDIR", scratch.c_str(), 1);
  const char *tmpdir = std::getenv("TMPDIR");
  const std::string before = tmpdir != nullptr ? tmpdir : "";
  setenv("TMPDIR", scratch.c_str(), 1);
  StartupSwapPoints steps = standard_swap_points();
  steps.create_web_view = web_view_during_a_close_request;
  EXPECT_EXIT(std::exit(run_app(steps)), ::testing::ExitedWithCode(0), "^$");
  if (tmpdir != nullptr) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  unsetenv("VORTEMA_TEST_TMPDIR");
  std::vector<std::string> left;
  for (const auto &entry : std::filesystem::directory_iterator(scratch)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{});
  std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace vortema
