/*
 * Runs the app binary and checks from outside what a user's system sees of it: the window's hints,
 * the exit status, standard error, the environment of its web processes and the files a run
 * leaves. Tests that need an open window take session, x and window from AppTest. The display
 * failures launch a bare AppProcess, as no window will come. The file test builds its own
 * AppSession, so that it can list the folders before the session starts and after it is gone.
 */
#include "app_harness.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;

class AppWindow : public AppTest {};

TEST_F(AppWindow, OpensWithTitleInnerSizeAndMinimumButNoMaximum) {
  EXPECT_EQ(x.title(window), "VORTEMA — Architecture Decision Randomizer");
  EXPECT_EQ(x.inner_size(window), std::make_pair(1320, 860));
  const XSizeHints hints = x.size_hints(window);
  // The minimum fields mean something only when this flag is set, so the test stops here without
  // it.
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 900);
  EXPECT_EQ(hints.min_height, 600);
  EXPECT_FALSE(hints.flags & PMaxSize);
}

TEST_F(AppWindow, CloseRequestEndsWithStatusZeroAndNothingOnStandardError) {
  x.request_close(window);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

struct NoDisplayCase {
  const char *name;
  std::optional<std::string> display;
  const char *named; // how the diagnostic names it
};

class AppWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(AppWithoutDisplay, EndsWith101AndTheGtkReasonNamingTheDisplay) {
  // With the runner's WAYLAND_DISPLAY inherited, GTK could open there and the expected failure
  // would not come.
  AppProcess app({{"DISPLAY", GetParam().display},
                  {"WAYLAND_DISPLAY", std::nullopt},
                  {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}});
  EXPECT_EQ(app.wait_for_exit(), 101);
  const std::string diagnostic = app.standard_error();
  EXPECT_NE(diagnostic.find("Failed to initialize gtk backend!"),
            std::string::npos)
      << diagnostic;
  EXPECT_NE(diagnostic.find(GetParam().named), std::string::npos) << diagnostic;
  EXPECT_NE(diagnostic.find(".cpp:"), std::string::npos) << diagnostic;
  // The expected reason already ends in this one line break, so a second line, such as a further
  // GTK warning, fails the test.
  EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1)
      << diagnostic;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppWithoutDisplay,
    ::testing::Values(
        NoDisplayCase{"NotSet", std::nullopt,
                      "Cannot open display: (DISPLAY is not set)\n"},
        NoDisplayCase{"NoServerThere", ":4999",
                      "Cannot open display: (DISPLAY is \":4999\")\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Presence decides, not the value: an absent variable reaches the web processes as "1", while a
// given "" or "0" arrives unchanged.
struct DmabufCase {
  const char *name;
  std::optional<std::string> given;
  std::string seen;
};

// A cache folder of the test's own: with WebKit's DMA-BUF renderer on, Mesa
// keeps its shader cache in the cache folder, which would stay in the
// runner's ~/.cache.
struct OwnCacheFolder {
  OwnCacheFolder() {
    g_autofree gchar *made = g_dir_make_tmp("vortema-cache-XXXXXX", nullptr);
    if (made == nullptr) {
      throw std::runtime_error("cannot make a cache folder");
    }
    path = made;
  }
  // The error code overload reports a failed removal without throwing, which would end the test
  // program from a destructor.
  ~OwnCacheFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  // A copy would remove the same folder a second time, perhaps while the other still uses it.
  OwnCacheFolder(const OwnCacheFolder &) = delete;
  OwnCacheFolder &operator=(const OwnCacheFolder &) = delete;
  std::string path;
};

// The order of the bases matters: the folder must exist before AppTest's constructor is given its
// path, and as bases are destroyed in reverse, it is removed only after AppTest is gone.
class WebEngineEnvironment : private OwnCacheFolder,
                             public AppTest,
                             public ::testing::WithParamInterface<DmabufCase> {
protected:
  WebEngineEnvironment()
      : AppTest({{"WEBKIT_DISABLE_DMABUF_RENDERER", GetParam().given},
                 {"XDG_CACHE_HOME", path}}) {}
};

TEST_P(WebEngineEnvironment, SeesOneOnlyWhenTheVariableWasAbsent) {
  const auto &c = GetParam();
  const auto web_processes = session.web_processes();
  // With no web process the loop below would pass without checking anything.
  ASSERT_FALSE(web_processes.empty());
  for (const int pid : web_processes) {
    const auto variables = environment_of(pid);
    // Tells an absent variable from an empty one, and keeps at() from throwing.
    ASSERT_TRUE(variables.contains("WEBKIT_DISABLE_DMABUF_RENDERER"));
    EXPECT_EQ(variables.at("WEBKIT_DISABLE_DMABUF_RENDERER"), c.seen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebEngineEnvironment,
    ::testing::Values(DmabufCase{"Absent", std::nullopt, "1"},
                      DmabufCase{"Empty", "", ""},
                      DmabufCase{"Zero", "0", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

class AppFiles : public ::testing::TestWithParam<DbusLaunch> {};

// Without a session bus, with or without dbus-launch at hand.
TEST_P(AppFiles, ARunWithADrawLeavesHomeUserAndTemporaryFoldersAsTheyWere) {
  // The process id keeps test programs running side by side apart. Both cases in one process share
  // the name, so whatever an interrupted run left is cleared first.
  const fs::path root =
      fs::temp_directory_path() / ("vortema-home-" + std::to_string(getpid()));
  fs::remove_all(root);
  const std::vector<std::string> folders = {"home",   "data", "cache",
                                            "config", "tmp",  "runtime"};
  for (const auto &folder : folders) {
    fs::create_directories(root / folder);
  }
  fs::permissions(root / "runtime", fs::perms::owner_all);
  std::ofstream(root / "home" / "keep.txt") << "untouched\n";
  const auto before = files_below(root);
  {
    // The inner scope closes the X connection and then the session before the folders are listed
    // again, so files written or removed during shutdown count too.
    AppSession session({{"HOME", (root / "home").string()},
                        {"XDG_DATA_HOME", (root / "data").string()},
                        {"XDG_CACHE_HOME", (root / "cache").string()},
                        {"XDG_CONFIG_HOME", (root / "config").string()},
                        {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                        {"TMPDIR", (root / "tmp").string()},
                        {"PATH", path_with(GetParam())}});
    XConnection x(session.xvfb.display());
    const Window window = session.start(x);
    session.type_and_enter(window, "Files");
    // Proves that a draw was copied, so the comparison covers more than opening and closing the
    // window.
    EXPECT_NE(session.wait_for_clipboard_change("", 10s), "");
    x.request_close(window);
    EXPECT_EQ(session.app->wait_for_exit(), 0);
    // Nothing of the run is left running either.
    EXPECT_EQ(session.processes_left(), std::vector<int>{});
  }
  auto after = files_below(root);
  // Filtered from the second list alone, as the first was taken from folders the test had just
  // made.
  std::erase_if(after, is_input_method_folder);
  EXPECT_EQ(after, before);
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppFiles,
                         ::testing::Values(DbusLaunch::absent,
                                           DbusLaunch::real),
                         [](const auto &info) {
                           return info.param == DbusLaunch::real
                                      ? "WithDbusLaunch"
                                      : "WithoutDbusLaunch";
                         });

} // namespace
} // namespace vortema::testing
