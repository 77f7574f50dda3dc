#pragma once

#include <optional>
#include <string_view>

namespace vortema {

// The messages the page posts: a prefix naming what is asked, then its text.
inline constexpr std::string_view clipboard_prefix = "clipboard:";
inline constexpr std::string_view announcement_prefix = "announce:";

// Everything after `prefix` when the message starts with it, unchanged and
// possibly empty; nothing for any other message.
std::optional<std::string_view> text_after(std::string_view body,
                                           std::string_view prefix);

// The text a page message asks to put on the clipboard.
inline std::optional<std::string_view> clipboard_text(std::string_view body) {
  return text_after(body, clipboard_prefix);
}

// The text a page message asks a screen reader to say.
inline std::optional<std::string_view>
announcement_text(std::string_view body) {
  return text_after(body, announcement_prefix);
}

} // namespace vortema
