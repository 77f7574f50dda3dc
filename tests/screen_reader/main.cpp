#include "accessibility_bus.h"

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <cstdlib>

// The tests read the apps they start as a screen reader does: through
// libatspi, on the accessibility bus of a private session that lives as long
// as this process.
int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  const vortema::testing::AccessibilityBus buses;
  setenv("AT_SPI_BUS_ADDRESS", buses.accessibility_address().c_str(), 1);
  if (atspi_init() != 0) {
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  atspi_exit();
  return status;
}
