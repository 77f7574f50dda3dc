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

} // namespace vortema
