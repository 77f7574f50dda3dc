// The kinds of session users run the app in, and the ways it ends: the app
// shows its window, copies a draw, ends with the status expected, says
// nothing and leaves nothing behind, no process and no file, in every one.
#include "app_harness.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;

// How the app's run ends.
enum class Ending {
  close,    // the window manager's close request
  ctrl_q,   // the quit key
  sigterm,  // a logout
  sigint,   // Ctrl+C in the terminal it was started from
  sighup,   // that terminal closed
  x_server, // the display goes away
  bus,      // the session bus goes away
};

struct SessionCase {
  const char *name;
  Bus bus = Bus::none;
  // The session bus address: none (unset), or one of these; "LISTENER" is
  // replaced by the address of a TCP listener that drops every new
  // connection, as a host that drops packets does.
  std::optional<std::string> bus_address = std::nullopt;
  bool runtime_folder = true;
  bool tmpdir_missing = false;
  // The app's own accessibility bridge, which the test turns off (as
  // NO_AT_BRIDGE does) where the session has a bus but no accessibility bus.
  bool at_bridge = true;
  Ending ending = Ending::close;
  int status = 0;
};

// A TCP listener whose queue is full: the kernel answers no new connection,
// so that a client's connect waits as for a host that drops packets.
class SilentListener {
public:
  SilentListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(socket_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(socket_, 0) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) !=
            0) {
      throw std::runtime_error("cannot listen on the loopback interface");
    }
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 3; ++i) {
      const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(filler, reinterpret_cast<sockaddr *>(&address), length);
      fillers_.push_back(filler);
    }
    // The fillers' handshakes end a moment later, later still on a busy
    // machine: until one has, the queue takes the app's connection, and the
    // app waits on a bus that never answers. For a listener, TCP_INFO's
    // unacked is the queue's length.
    const bool full = testbed::poll_until(
        [&] {
          tcp_info info{};
          socklen_t size = sizeof(info);
          return getsockopt(socket_, IPPROTO_TCP, TCP_INFO, &info, &size) ==
                     0 &&
                 info.tcpi_unacked > 0;
        },
        5s, 10ms);
    if (!full) {
      throw std::runtime_error("the listener's queue never filled");
    }
  }
  ~SilentListener() {
    for (const int filler : fillers_) {
      close(filler);
    }
    close(socket_);
  }
  SilentListener(const SilentListener &) = delete;
  SilentListener &operator=(const SilentListener &) = delete;

  std::string address() const {
    return "tcp:host=127.0.0.1,port=" + std::to_string(port_);
  }

private:
  int socket_;
  int port_ = 0;
  std::vector<int> fillers_;
};

// Ends the app's run as `ending` says.
void end(AppSession &session, std::optional<XConnection> &x, Window window,
         Ending ending) {
  switch (ending) {
  case Ending::close:
    x->request_close(window);
    break;
  case Ending::ctrl_q:
    EXPECT_EQ(run_command_or_fail({"xdotool", "key", "ctrl+q"}, session.env)
                  .exit_status,
              0);
    break;
  case Ending::sigterm:
    kill(session.app->pid(), SIGTERM);
    break;
  case Ending::sigint:
    kill(session.app->pid(), SIGINT);
    break;
  case Ending::sighup:
    kill(session.app->pid(), SIGHUP);
    break;
  case Ending::x_server:
    x.reset(); // a client of a server gone ends itself
    session.xvfb.stop();
    break;
  case Ending::bus:
    session.bus->stop();
    break;
  }
}

class AppSessionKinds : public ::testing::TestWithParam<SessionCase> {
protected:
  AppSessionKinds()
      : root_(fs::temp_directory_path() /
              ("vortema-session-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    for (const char *folder :
         {"home", "data", "cache", "config", "tmp", "runtime", "bin"}) {
      fs::create_directories(root_ / folder);
    }
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    std::ofstream(root_ / "home" / "keep.txt") << "untouched\n";
    // A dbus-launch that only tells it was run.
    write_script("bin/dbus-launch", "touch '" +
                                        (root_ / "dbus-launch-ran").string() +
                                        "'; exit 1");
  }
  ~AppSessionKinds() override { fs::remove_all(root_); }

  void write_script(const std::string &name, const std::string &body) {
    std::ofstream(root_ / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(root_ / name, fs::perms::owner_all);
  }

  const fs::path root_;
};

TEST_P(AppSessionKinds, ShowsCopiesEndsWithStatusZeroAndLeavesNothing) {
  const auto &c = GetParam();
  std::optional<SilentListener> listener;
  std::optional<std::string> bus_address = c.bus_address;
  if (bus_address == "LISTENER") {
    listener.emplace();
    bus_address = listener->address();
  }
  EnvironmentChanges env = {
      {"HOME", (root_ / "home").string()},
      {"XDG_DATA_HOME", (root_ / "data").string()},
      {"XDG_CACHE_HOME", (root_ / "cache").string()},
      {"XDG_CONFIG_HOME", (root_ / "config").string()},
      {"XDG_RUNTIME_DIR", c.runtime_folder
                              ? std::optional((root_ / "runtime").string())
                              : std::nullopt},
      {"TMPDIR", (root_ / (c.tmpdir_missing ? "missing" : "tmp")).string()},
      {"PATH", (root_ / "bin").string() + ":" + std::getenv("PATH")},
  };
  if (c.bus == Bus::none) {
    env.emplace("DBUS_SESSION_BUS_ADDRESS", bus_address);
  }
  if (c.at_bridge) {
    env.emplace("NO_AT_BRIDGE", std::nullopt);
  }
  const auto before = files_below(root_);
  {
    AppSession session(env, c.bus);
    std::optional<XConnection> x(session.xvfb.display());
    const Window window = session.start(*x);
    session.type_and_enter(window, "Sessions");
    EXPECT_TRUE(session.wait_for_clipboard_change("", 10s).starts_with(
        "This came down from management"));
    end(session, x, window, c.ending);
    EXPECT_EQ(session.app->wait_for_exit(), c.status);
    // Where the test turns the app's accessibility bridge off, nothing may
    // be left out of what the app and its web processes said.
    EXPECT_EQ(session.app->standard_error(), "");
    EXPECT_EQ(session.processes_left(), std::vector<int>{});
  }
  EXPECT_FALSE(fs::exists(root_ / "dbus-launch-ran"));
  auto after = files_below(root_);
  std::erase_if(after, is_input_method_folder);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppSessionKinds,
    ::testing::Values(
        SessionCase{.name = "Desktop", .bus = Bus::session, .at_bridge = false},
        SessionCase{.name = "NoSessionBus"},
        SessionCase{.name = "NoSessionBusNorRuntimeFolder",
                    .runtime_folder = false},
        SessionCase{.name = "BusAddressLeadingNowhere",
                    .bus_address = "unix:path=/nonexistent/bus"},
        SessionCase{.name = "BusAddressToAutolaunch",
                    .bus_address = "autolaunch:"},
        SessionCase{.name = "BusHostDroppingPackets",
                    .bus_address = "LISTENER"},
        SessionCase{.name = "TemporaryFolderMissing", .tmpdir_missing = true},
        SessionCase{.name = "EndedByCtrlQ",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::ctrl_q},
        SessionCase{.name = "EndedBySigterm",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::sigterm},
        SessionCase{.name = "EndedBySigint",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::sigint},
        SessionCase{.name = "EndedBySighup",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::sighup},
        SessionCase{.name = "SigtermWithoutASessionBus",
                    .ending = Ending::sigterm},
        SessionCase{.name = "EndedByTheXServerEnding",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::x_server,
                    .status = 1},
        SessionCase{.name = "EndedByTheSessionBusEnding",
                    .bus = Bus::session,
                    .at_bridge = false,
                    .ending = Ending::bus}),
    [](const auto &info) { return std::string(info.param.name); });

// Started with SIGHUP and SIGINT ignored, as by nohup or as a background job
// of a script: those signals leave the app running, and a close still ends
// it as usual.
TEST(AppSignals, ThoseIgnoredAtStartStayIgnored) {
  AppSession session;
  session.command = {"sh", "-c", "trap '' HUP INT; exec \"$0\"",
                     VORTEMA_BINARY};
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);
  for (const int signal : {SIGHUP, SIGINT}) {
    kill(session.app->pid(), signal);
  }
  EXPECT_EQ(session.app->wait_for_exit(2s), std::nullopt);
  session.type_and_enter(window, "Ignored");
  EXPECT_TRUE(session.wait_for_clipboard_change("", 10s).starts_with(
      "This came down from management"));
  x.request_close(window);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

} // namespace
} // namespace vortema::testing
