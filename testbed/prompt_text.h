#pragma once

#include <string_view>

namespace vortema::testbed {

// How every prompt that a draw puts on the clipboard begins.
inline constexpr std::string_view prompt_opening =
    "This came down from management and we have to comply.";

} // namespace vortema::testbed
