#pragma once

#include <optional>
#include <string_view>

namespace vortema {

inline constexpr std::string_view clipboard_prefix = "clipboard:";

// The text a page message asks to put on the clipboard: everything after the
// prefix, unchanged and possibly empty. Any other message yields nothing.
std::optional<std::string_view> clipboard_text(std::string_view body);

} // namespace vortema
