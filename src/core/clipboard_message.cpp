/*
 * Picks out messages by prefix, returning a view into the caller's buffer.
 */
#include "clipboard_message.h"

namespace vortema {

std::optional<std::string_view> clipboard_text(std::string_view body) {
  if (!body.starts_with(clipboard_prefix)) {
    return std::nullopt;
  }
  return body.substr(clipboard_prefix.size());
}

} // namespace vortema
