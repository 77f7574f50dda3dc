/*
 * Checks how long to wait before reloading a page that has died, and when to stop trying. The
 * first test asks reload_delay for a plain count of deaths. The table then drives a ReloadBackoff
 * object through a series of deaths, where the length of each run decides whether the earlier
 * deaths still count.
 */
#include "reload_backoff.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace vortema {
namespace {

using std::chrono::milliseconds;

TEST(ReloadBackoff, FirstDeathReloadsAtOnceThenWaitsDoubleUntilItGivesUp) {
  // The index is the number of deaths. Entry 0 is empty because nothing has died yet, and entries
  // 6 and 7 because the limit is reached. From 2 to 5 deaths the wait is 500 ms doubled each time,
  // so 5 deaths give 500 * 8 = 4000.
  const std::optional<milliseconds> expected[] = {
      std::nullopt,       milliseconds(0),    milliseconds(500),
      milliseconds(1000), milliseconds(2000), milliseconds(4000),
      std::nullopt,       std::nullopt};
  // The bound must match the length of expected, which has eight entries.
  for (int deaths = 0; deaths < 8; ++deaths) {
    EXPECT_EQ(reload_delay(deaths), expected[deaths]) << deaths << " deaths";
  }
}

using std::chrono::microseconds;
using namespace std::chrono_literals;

// Runs are in microseconds so that a row can hold stable_page_run - 1us, which milliseconds cannot
// express.
struct DeathsCase {
  const char *name;
  // How long the page ran before each death, and the answer to each.
  std::vector<std::pair<microseconds, std::optional<milliseconds>>> deaths;
};

class ReloadBackoffDeaths : public ::testing::TestWithParam<DeathsCase> {};

TEST_P(ReloadBackoffDeaths, AnswersEachDeathInTurn) {
  // One object serves the whole row, since each answer depends on the deaths reported to it
  // before.
  ReloadBackoff backoff;
  int death = 0;
  for (const auto &[ran, expected] : GetParam().deaths) {
    EXPECT_EQ(backoff.after_death(ran), expected) << "death " << ++death;
  }
}

// Empty means no further reload, unlike 0ms, which means reload at once.
const std::optional<milliseconds> give_up;

// In AStableRunForgetsTheDeathsBefore the third run lasts exactly stable_page_run, so its death
// counts as a first one: 0ms, then 500ms for the next quick death. One microsecond less and the
// count goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadBackoffDeaths,
    ::testing::Values(DeathsCase{"SixQuickDeathsGiveUpAtTheSixth",
                                 {{1s, 0ms},
                                  {1s, 500ms},
                                  {1s, 1000ms},
                                  {1s, 2000ms},
                                  {1s, 4000ms},
                                  {1s, give_up},
                                  {1s, give_up}}},
                      DeathsCase{"AStableRunForgetsTheDeathsBefore",
                                 {{1s, 0ms},
                                  {1s, 500ms},
                                  {stable_page_run, 0ms},
                                  {1s, 500ms},
                                  {30s, 0ms}}},
                      DeathsCase{"JustShortOfStableStillCounts",
                                 {{0s, 0ms},
                                  {stable_page_run - 1us, 500ms},
                                  {stable_page_run - 1us, 1000ms}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
