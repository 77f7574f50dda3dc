// A test ended from outside, as ctest ends one that runs past its time: it is
// killed, and nothing it started (X servers, compositors, buses, the app and
// its web processes, the screen reader) may stay behind.
#include "child_process.h"
#include "poll_until.h"
#include "process_tree.h"
#include "run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <algorithm>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

struct Victim {
  const char *name;
  const char *binary;
  const char *test; // a test that runs on well after `ready` shows
  // A process name that shows in the test's process tree once it has started
  // everything it starts.
  const char *ready;
};

void PrintTo(const Victim &victim, std::ostream *out) { *out << victim.name; }

// A process as it was seen: a process id can be given out again.
struct Seen {
  int pid;
  unsigned long long started;
  std::string name;
};

// A folder of this test's own in the temporary folder, gone with it.
// (Readable by all: the headless sway session runs as another user.)
struct ScratchFolder {
  ScratchFolder() {
    g_autofree gchar *made = g_dir_make_tmp("vortema-killed-XXXXXX", nullptr);
    if (made == nullptr) {
      throw std::runtime_error("cannot make a scratch folder");
    }
    path = made;
    std::filesystem::permissions(path,
                                 std::filesystem::perms::all &
                                     ~std::filesystem::perms::group_write &
                                     ~std::filesystem::perms::others_write);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  ScratchFolder(ScratchFolder &&) = delete;
  ScratchFolder &operator=(ScratchFolder &&) = delete;

  std::string path;
};

bool still_runs(const Seen &process) {
  return !testbed::has_ended(process.pid) &&
         testbed::start_time_of(process.pid) == process.started;
}

class KilledFromOutside : public ::testing::TestWithParam<Victim> {};

TEST_P(KilledFromOutside, LeavesNothingRunning) {
  // Every process of the test carries this in its environment, but for
  // those that start with an environment of their own: the process tree
  // finds those.
  const std::string mark = std::to_string(getpid()) + "-" + GetParam().name;
  // A killed test cannot remove its scratch folders: they go into one of
  // this test's own, removed here.
  const ScratchFolder scratch;
  testbed::ChildProcess victim(testbed::ChildSetup{
      .argv = {GetParam().binary,
               std::string("--gtest_filter=") + GetParam().test},
      .environment = {{"VORTEMA_KILLED_TEST", mark}, {"TMPDIR", scratch.path}},
      .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                G_SUBPROCESS_FLAGS_STDERR_SILENCE)});
  const int pid = victim.pid();
  ASSERT_TRUE(testbed::poll_until(
      [&] {
        return !testbed::descendants_named(pid, GetParam().ready).empty();
      },
      90s, 100ms))
      << GetParam().test << " never started " << GetParam().ready;

  std::vector<Seen> started;
  for (const int process : testbed::process_tree(pid)) {
    if (process != pid) {
      started.push_back({process, testbed::start_time_of(process),
                         testbed::process_name(process)});
    }
  }
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_EQ(victim.wait_for_exit(10s), 128 + SIGKILL)
      << "the test ended before it was killed";

  std::vector<Seen> left;
  testbed::poll_until(
      [&] {
        left.clear();
        for (const auto &process : started) {
          if (still_runs(process)) {
            left.push_back(process);
          }
        }
        for (const int process :
             testbed::processes_with_variable("VORTEMA_KILLED_TEST", mark)) {
          if (std::ranges::none_of(left, [&](const Seen &seen) {
                return seen.pid == process;
              })) {
            left.push_back({process, testbed::start_time_of(process),
                            testbed::process_name(process)});
          }
        }
        return left.empty();
      },
      20s, 100ms);
  for (const auto &process : left) {
    ADD_FAILURE() << "left running: " << process.pid << " " << process.name;
  }
  EXPECT_GT(started.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Suites, KilledFromOutside,
    ::testing::Values(
        Victim{"page", PAGE_TESTS,
               "Composer.RepeatedUnisonIsDrawnAboutTwiceAsOftenAsAnother"
               "Language",
               testbed::web_process_name},
        Victim{"app", APP_TESTS,
               "CaretRestWithShortTimeout."
               "BlinksAfterEachKeyThenRestsShownAndSteady",
               testbed::web_process_name},
        Victim{"wayland", WAYLAND_TESTS,
               "DrawnOnWayland."
               "TheWholeMandateIsOnTheClipboardAndStillThereLater",
               testbed::web_process_name},
        Victim{"screen_reader", SCREEN_READER_TESTS,
               "OrcaListening.SayAllReadsTheWholeMandateInOrderFromEachPlace",
               "metacity"}),
    [](const auto &info) { return std::string(info.param.name); });

// A command still running after its time is ended with what it started,
// which could hold its output open and keep the wait for it from ending.
TEST(CommandPastItsTime, EndsWithWhatItStarted) {
  const std::string mark = std::to_string(getpid()) + "-command";
  const auto result =
      testbed::run_command({"sh", "-c", "sleep 600 & sleep 600"},
                           {{"VORTEMA_KILLED_TEST", mark}}, 1s);
  EXPECT_NE(result.failure, "");
  EXPECT_EQ(result.exit_status, -1);
  std::vector<int> left;
  testbed::poll_until(
      [&] {
        left = testbed::processes_with_variable("VORTEMA_KILLED_TEST", mark);
        return left.empty();
      },
      10s, 100ms);
  EXPECT_EQ(left, std::vector<int>{});
}

} // namespace
} // namespace vortema::testing
