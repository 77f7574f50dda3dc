/*
 * Checks when keep_session_bus_from_being_launched replaces the session bus address with
 * "disabled:". Each row builds a temporary runtime folder with or without a bus socket, points
 * XDG_RUNTIME_DIR at it, sets the address, makes the call and reads the address back. The folder
 * must exist during the call, because its contents affect the answer.
 */
#include "session_bus_default.h"

#include "environment_variable.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace vortema {
namespace {

namespace fs = std::filesystem;

struct BusCase {
  const char *name;
  std::optional<std::string> address;
  bool user_bus; // a socket at $XDG_RUNTIME_DIR/bus
  std::optional<std::string> after;
};

// A runtime folder with or without a listening socket named bus, as the
// user's bus has under systemd.
class RuntimeFolder {
public:
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  explicit RuntimeFolder(bool with_bus)
      : path_(fs::temp_directory_path() /
              ("vortema-runtime-" + std::to_string(getpid()))) {
    // The folder has to exist before bind, which creates the socket file but not its parent
    // folders.
    fs::create_directories(path_);
    if (with_bus) {
      socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string bus = (path_ / "bus").string();
      // Copying one byte less than the array holds leaves the final zero of the cleared struct in
      // place, so the path stays terminated.
      std::strncpy(address.sun_path, bus.c_str(), sizeof(address.sun_path) - 1);
      if (bind(socket_, reinterpret_cast<sockaddr *>(&address),
               sizeof(address)) != 0) {
        ADD_FAILURE() << "cannot bind " << bus;
      }
    } else {
      // Something else of that name is no bus.
      fs::create_directories(path_ / "bus");
    }
  }
  ~RuntimeFolder() {
    if (socket_ >= 0) {
      close(socket_);
    }
    // Closing a bound socket leaves its file behind, so the file goes with the folder here.
    fs::remove_all(path_);
  }
  // A copy would close the same descriptor and delete the same folder a second time.
  RuntimeFolder(const RuntimeFolder &) = delete;
  RuntimeFolder &operator=(const RuntimeFolder &) = delete;

  const fs::path &path() const { return path_; }

private:
  fs::path path_;
  // Stays -1 when no socket was asked for, and the destructor then closes nothing.
  int socket_ = -1;
};

class SessionBusDefault : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBusDefault, SetsAnAddressOfNoBusOnlyWhenNoneIsGivenOrListens) {
  const auto &c = GetParam();
  const RuntimeFolder runtime(c.user_bus);
  ASSERT_TRUE(testing::set_variable("XDG_RUNTIME_DIR", runtime.path()));
  ASSERT_TRUE(testing::set_variable(session_bus_variable, c.address));
  ASSERT_TRUE(keep_session_bus_from_being_launched());
  EXPECT_EQ(testing::variable(session_bus_variable), c.after);
}

// An empty address is treated like an absent one: it becomes "disabled:" without a user bus and
// stays as it was with one. An address that is given is kept even when its path does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBusDefault,
    ::testing::Values(BusCase{"Absent", std::nullopt, false, "disabled:"},
                      BusCase{"Empty", "", false, "disabled:"},
                      BusCase{"Given", "unix:path=/run/user/1000/bus", false,
                              "unix:path=/run/user/1000/bus"},
                      BusCase{"GivenButUnreachable",
                              "unix:path=/nonexistent/bus", false,
                              "unix:path=/nonexistent/bus"},
                      BusCase{"AbsentWithTheUsersBusListening", std::nullopt,
                              true, std::nullopt},
                      BusCase{"EmptyWithTheUsersBusListening", "", true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
