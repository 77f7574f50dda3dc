#pragma once

#include <chrono>
#include <optional>

namespace vortema {

// How long to wait before loading the page again after its web process died,
// given how many times in a row it has died (1 for the first time); nothing
// once it has died too often to be worth another try.
std::optional<std::chrono::milliseconds> reload_delay(int deaths_in_a_row);

// A page that ran this long before its web process died counts as a fresh
// start: the deaths before it are forgotten.
inline constexpr std::chrono::seconds stable_page_run{10};

// The deaths of one view's web process, one after another.
class ReloadBackoff {
public:
  // The web process died after the page had run for `ran` since its last
  // load: how long to wait before loading it again, or nothing to give up.
  std::optional<std::chrono::milliseconds>
  after_death(std::chrono::microseconds ran);

private:
  int deaths_in_a_row_ = 0;
};

} // namespace vortema
