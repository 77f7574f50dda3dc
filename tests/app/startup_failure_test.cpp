// Start-up failures the app can meet, and a close requested while start-up
// is still running: the real binary, seen from outside.
#include "app_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own in the temporary folder, gone with the test.
struct ScratchFolder {
  ScratchFolder() {
    g_autofree gchar *made = g_dir_make_tmp("vortema-startup-XXXXXX", nullptr);
    if (made == nullptr) {
      throw std::runtime_error("cannot make a scratch folder");
    }
    path = made;
  }
  ~ScratchFolder() { fs::remove_all(path); }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  ScratchFolder(ScratchFolder &&) = delete;
  ScratchFolder &operator=(ScratchFolder &&) = delete;

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(path)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string path;
};

// A session bus whose policy lets no one own the app's name.
class BusRefusingTheAppsName {
public:
  BusRefusingTheAppsName() {
    const std::string config = folder_.path + "/session.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
           "Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/"
           "busconfig.dtd\">\n"
           "<busconfig><type>session</type>"
           "<listen>unix:dir=" +
               folder_.path +
               "</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/><deny own=\"" +
               std::string(application_id) + "\"/></policy></busconfig>\n";
    daemon_.emplace(testbed::ChildSetup{
        .argv = {"dbus-daemon", "--nofork", "--print-address=1",
                 "--config-file=" + config},
        .flags =
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                          G_SUBPROCESS_FLAGS_STDERR_SILENCE)});
    address_ = daemon_->read_line().value_or("");
    if (address_.empty()) {
      throw std::runtime_error("the refusing session bus did not start");
    }
  }

  const std::string &address() const { return address_; }

private:
  ScratchFolder folder_;
  std::optional<testbed::ChildProcess> daemon_;
  std::string address_;
};

class AppStartup : public ::testing::Test {
protected:
  Xvfb xvfb;
};

TEST_F(AppStartup, ARegistrationTheBusRefusesIsFatalWithItsPlace) {
  BusRefusingTheAppsName bus;
  AppProcess app({{"DISPLAY", xvfb.display()},
                  {"NO_AT_BRIDGE", "1"},
                  {"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  EXPECT_EQ(app.wait_for_exit(), 101);
  const std::string diagnostic = app.standard_error();
  EXPECT_TRUE(std::regex_match(
      diagnostic,
      std::regex("vortema: src/app/application\\.cpp:[0-9]+:[0-9]+: the "
                 "application could not be registered: [^\n]*"
                 "io\\.vortema\\.Decide[^\n]*\n")))
      << diagnostic;
}

// A close requested the moment the window shows, while the page is still
// loading: the app ends as on any close, and leaves nothing behind.
TEST_F(AppStartup, ACloseRequestedWhileStartingEndsCleanly) {
  ScratchFolder scratch;
  XConnection x(xvfb.display());
  AppProcess app({{"DISPLAY", xvfb.display()},
                  {"NO_AT_BRIDGE", "1"},
                  {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                  {"TMPDIR", scratch.path}});
  const auto window = x.wait_for_window(app_title, 20s, 1ms);
  ASSERT_TRUE(window) << app.standard_error();
  x.request_close(*window);
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_EQ(app.standard_error(), "");
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{});
}

} // namespace
} // namespace vortema::testing
