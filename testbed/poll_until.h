#pragma once

#include <glib.h>

#include <chrono>
#include <thread>

namespace vortema::testbed {

// Calls `condition` until it holds or `limit` has passed, sleeping `interval`
// between calls; whether it held. It is called at least once.
template <typename Condition>
bool poll_until(
    Condition condition, std::chrono::milliseconds limit,
    std::chrono::milliseconds interval = std::chrono::milliseconds(50)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(interval);
  }
  return true;
}

// Serves this thread's default main context until `condition` holds or
// `limit` has passed; whether it held. The context is served at least once,
// so that a callback already due runs even with no time given.
template <typename Condition>
bool spin_until(Condition condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    g_main_context_iteration(nullptr, FALSE);
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    g_usleep(1000);
  }
}

} // namespace vortema::testbed
