/*
 * Turns each death into a wait: the count kept between calls picks the delay, or none.
 */
#include "reload_backoff.h"

namespace vortema {

std::optional<std::chrono::milliseconds> reload_delay(int deaths_in_a_row) {
  constexpr int most_reloads_in_a_row = 5;
  if (deaths_in_a_row < 1 || deaths_in_a_row > most_reloads_in_a_row) {
    return std::nullopt;
  }
  if (deaths_in_a_row == 1) {
    return std::chrono::milliseconds(0);
  }
  // 0.5 s, 1 s, 2 s, 4 s.
  return std::chrono::milliseconds(250) * (1 << (deaths_in_a_row - 1));
}

std::optional<std::chrono::milliseconds>
ReloadBackoff::after_death(std::chrono::microseconds ran) {
  if (ran >= stable_page_run) {
    deaths_in_a_row_ = 0;
  }
  // Counted before the lookup, so a death after a stable run gets 1 and reloads at once.
  return reload_delay(++deaths_in_a_row_);
}

} // namespace vortema
