#pragma once

#include <source_location>
#include <string_view>

namespace vortema {

inline constexpr int fatal_exit_status = 101;

// Ends start-up: one line on standard error naming the place in the source
// and the reason, then exit status 101.
[[noreturn]] void
fatal(std::string_view reason,
      std::source_location where = std::source_location::current());

} // namespace vortema
