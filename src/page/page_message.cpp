/*
 * Strips a known prefix from a message. The result points into the body's own characters, so it
 * must not outlive them.
 */
#include "page_message.h"

namespace vortema {

std::optional<std::string_view> text_after(std::string_view body,
                                           std::string_view prefix) {
  if (!body.starts_with(prefix)) {
    return std::nullopt;
  }
  return body.substr(prefix.size());
}

} // namespace vortema
