/*
 * Checks which session bus address, if any, is worth trying, given the address variable, the
 * runtime folder and a test for sockets. The socket test is a lookup in a fixed set, so the cases
 * do not depend on the machine they run on. An address that is set decides alone; the runtime
 * folder counts only while the address is null or empty.
 */
#include "session_bus_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vortema {
namespace {

using Kind = SessionBusPlan::Kind;

struct BusCase {
  const char *name;
  const char *address; // null: not set
  // The folder whose "bus" socket is the fallback; null or empty means there is none.
  const char *runtime_folder;
  SessionBusPlan plan;
};

// The sockets that exist in these cases.
const std::set<std::string> sockets = {"/run/user/1000/bus",
                                       "/run/user/a b;c/bus", "/tmp/my bus;1"};

// Takes a plain path: the set holds "/tmp/my bus;1", so "/tmp/my%20bus%3b1" is found only if its
// escapes are decoded before the lookup.
bool is_socket(const std::string &path) { return sockets.contains(path); }

class SessionBusPlanTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBusPlanTest, TriesOnlyWhatCouldReachABusAndLaunchesNone) {
  const auto &c = GetParam();
  EXPECT_EQ(plan_session_bus(c.address, c.runtime_folder, is_socket), c.plan);
}

// The default plan stands for having no address to try.
const SessionBusPlan none{};

// The expected address is the text as given, with its escapes and any guid still in place, not the
// decoded path.
SessionBusPlan attempt(const char *address) {
  return {Kind::try_address, address};
}

// SocketMissing and ListOfNothingUsable expect none although /run/user/1000/bus exists, since a
// set address rules out the fallback. A path built from the runtime folder is escaped, "a b;c" to
// "a%20b%3bc", because ";" separates the addresses of a list. An escape cut short, "%2" or "%",
// rules its address out. Abstract and tcp addresses have no socket file to look up and are kept as
// they are. ListDropsWhatCannotServe has four entries: the missing socket and autolaunch go, and
// the other two stay in their order, joined by ";".
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBusPlanTest,
    ::testing::Values(
        BusCase{"Absent", nullptr, nullptr, none},
        BusCase{"Empty", "", nullptr, none},
        BusCase{"AbsentWithNoBusInTheRuntimeFolder", nullptr, "/run/user/0",
                none},
        BusCase{"AbsentWithTheUsersBus", nullptr, "/run/user/1000",
                attempt("unix:path=/run/user/1000/bus")},
        BusCase{"EmptyWithTheUsersBus", "", "/run/user/1000",
                attempt("unix:path=/run/user/1000/bus")},
        BusCase{"EmptyRuntimeFolder", nullptr, "", none},
        BusCase{"RuntimeFolderEscaped", nullptr, "/run/user/a b;c",
                attempt("unix:path=/run/user/a%20b%3bc/bus")},
        BusCase{"SocketThere", "unix:path=/run/user/1000/bus", "/run/user/1000",
                attempt("unix:path=/run/user/1000/bus")},
        BusCase{"SocketThereWithGuid", "unix:path=/run/user/1000/bus,guid=0123",
                nullptr, attempt("unix:path=/run/user/1000/bus,guid=0123")},
        BusCase{"EscapedSocketPath", "unix:path=/tmp/my%20bus%3b1", nullptr,
                attempt("unix:path=/tmp/my%20bus%3b1")},
        BusCase{"EscapeAtTheEnd", "unix:path=/run/user/1000/bu%73", nullptr,
                attempt("unix:path=/run/user/1000/bu%73")},
        BusCase{"EscapeAtTheEndOfThePath",
                "unix:path=/run/user/1000/b%75%73,guid=0123", nullptr,
                attempt("unix:path=/run/user/1000/b%75%73,guid=0123")},
        BusCase{"BrokenEscape", "unix:path=/run/user/1000/bus%2", nullptr,
                none},
        BusCase{"LonePercentAtTheEnd", "unix:path=/run/user/1000/bus%", nullptr,
                none},
        BusCase{"SocketMissing", "unix:path=/nonexistent/bus", "/run/user/1000",
                none},
        BusCase{"Autolaunch", "autolaunch:", nullptr, none},
        BusCase{"AutolaunchWithScope", "autolaunch:scope=*user", nullptr, none},
        BusCase{"Disabled", "disabled:", nullptr, none},
        BusCase{"ServerOnlyDirectory", "unix:dir=/tmp", nullptr, none},
        BusCase{"ServerOnlyTemporaryDirectory", "unix:tmpdir=/tmp", nullptr,
                none},
        BusCase{"NoTransport", "garbage", nullptr, none},
        BusCase{"Abstract", "unix:abstract=/tmp/dbus-Ab12", nullptr,
                attempt("unix:abstract=/tmp/dbus-Ab12")},
        BusCase{"Tcp", "tcp:host=192.0.2.1,port=4000", nullptr,
                attempt("tcp:host=192.0.2.1,port=4000")},
        BusCase{"ListDropsWhatCannotServe",
                "unix:path=/nonexistent/bus;autolaunch:;unix:path=/run/user/"
                "1000/bus;tcp:host=localhost,port=1",
                nullptr,
                attempt("unix:path=/run/user/1000/bus;tcp:host=localhost,"
                        "port=1")},
        BusCase{"ListOfNothingUsable", "autolaunch:;unix:path=/nonexistent",
                "/run/user/1000", none}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
