#include "reload_backoff.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

using std::chrono::milliseconds;

TEST(ReloadBackoff, FirstDeathReloadsAtOnceThenWaitsDoubleUntilItGivesUp) {
  const std::optional<milliseconds> expected[] = {
      std::nullopt,       milliseconds(0),    milliseconds(500),
      milliseconds(1000), milliseconds(2000), milliseconds(4000),
      std::nullopt,       std::nullopt};
  for (int deaths = 0; deaths < 8; ++deaths) {
    EXPECT_EQ(reload_delay(deaths), expected[deaths]) << deaths << " deaths";
  }
}

} // namespace
} // namespace vortema
