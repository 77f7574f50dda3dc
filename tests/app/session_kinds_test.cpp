// The kinds of session users run the app in, each with a safeguard that
// cannot work as it would like: the app shows its window, copies a draw,
// ends with status 0 on a close and leaves nothing behind in every one.
#include "app_harness.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;

// What stands in for /usr/bin/bwrap, bound over it in a private mount
// namespace.
enum class Bwrap {
  real,
  refused,    // a kernel or container that allows no user namespaces
  not_a_tool, // no bwrap to run: a file without the run bit
};

// How the session gives the app its temporary folder.
enum class Tmpdir { given, missing, read_only };

struct SessionCase {
  const char *name;
  Bus bus = Bus::none;
  // The session bus address: none (unset), or one of these; "LISTENER" is
  // replaced by the address of a TCP listener that drops every new
  // connection, as a host that drops packets does.
  std::optional<std::string> bus_address = std::nullopt;
  bool runtime_folder = true;
  Tmpdir tmpdir = Tmpdir::given;
  Bwrap bwrap = Bwrap::real;
  // The app's own accessibility bridge, which the test turns off (as
  // NO_AT_BRIDGE does) where the session has a bus but no accessibility bus.
  bool at_bridge = true;
  // What standard error holds, as a pattern.
  const char *standard_error = "";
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

// What other WebKit programs of the user share, and may stay: the empty
// folder of the sandbox's bus proxies, in the runtime folder or, without
// one, in the cache folder, where WebKit also leaves the empty file its
// sandbox mounts the accessibility bus on.
bool is_shared_webkit_folder(const std::string &entry) {
  static const std::regex shared(
      R"((runtime|cache)/webkitgtk|cache/webkitgtk/at-spi-bus)");
  return std::regex_match(entry, shared);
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
    write_script("bwrap-refused",
                 "echo 'bwrap: No permissions to create new namespace, "
                 "likely because the kernel does not allow non-privileged "
                 "user namespaces.' >&2; exit 1");
    std::ofstream(root_ / "bwrap-not-a-tool") << "";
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
      {"TMPDIR",
       (root_ / (c.tmpdir == Tmpdir::missing ? "missing" : "tmp")).string()},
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
    // Mounts made for this app alone: a stand-in bwrap, a read-only
    // temporary folder.
    std::string mounts;
    if (c.bwrap != Bwrap::real) {
      mounts += "mount --bind '" +
                (root_ / (c.bwrap == Bwrap::refused ? "bwrap-refused"
                                                    : "bwrap-not-a-tool"))
                    .string() +
                "' /usr/bin/bwrap && ";
    }
    if (c.tmpdir == Tmpdir::read_only) {
      const std::string tmp = (root_ / "tmp").string();
      mounts += "mount --bind '" + tmp + "' '" + tmp + "' && mount -o " +
                "remount,ro,bind '" + tmp + "' && ";
    }
    if (!mounts.empty()) {
      session.command = {
          "unshare", "-m", "--propagation",        "private",
          "sh",      "-c", mounts + "exec \"$0\"", VORTEMA_BINARY};
    }
    XConnection x(session.xvfb.display());
    const Window window = session.start(x);
    session.type_and_enter(window, "Sessions");
    EXPECT_TRUE(session.wait_for_clipboard_change("", 10s).starts_with(
        "This came down from management"));
    x.request_close(window);
    EXPECT_EQ(session.app->wait_for_exit(), 0);
    // Where the test turns the app's accessibility bridge off, WebKit's
    // sandboxed page still looks for the accessibility bus, and says it
    // finds none: that line is WebKit's, and left out.
    const std::string said = c.at_bridge
                                 ? session.app->standard_error_as_written()
                                 : session.app->standard_error();
    EXPECT_TRUE(std::regex_match(said, std::regex(c.standard_error))) << said;
    EXPECT_EQ(session.processes_left(), std::vector<int>{});
  }
  EXPECT_FALSE(fs::exists(root_ / "dbus-launch-ran"));
  auto after = files_below(root_);
  std::erase_if(after, is_shared_webkit_folder);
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
        SessionCase{.name = "TemporaryFolderMissing",
                    .tmpdir = Tmpdir::missing},
        SessionCase{.name = "TemporaryFolderReadOnly",
                    .tmpdir = Tmpdir::read_only},
        SessionCase{.name = "NoUserNamespaces",
                    .bwrap = Bwrap::refused,
                    .standard_error =
                        "vortema: the page runs without its sandbox: bwrap: "
                        "No permissions to create new namespace, likely "
                        "because the kernel does not allow non-privileged "
                        "user namespaces\\.\n"},
        SessionCase{.name = "NoBwrapToRun",
                    .bwrap = Bwrap::not_a_tool,
                    .standard_error =
                        "vortema: the page runs without its sandbox: Failed "
                        "to execute child process .*/usr/bin/bwrap.* "
                        "\\(Permission denied\\)\n"},
        SessionCase{
            .name = "NoUserNamespacesWithADesktopBus",
            .bus = Bus::session,
            .bwrap = Bwrap::refused,
            .at_bridge = false,
            .standard_error = "vortema: the page runs without its "
                              "sandbox: bwrap: No permissions[^\n]*\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema::testing
