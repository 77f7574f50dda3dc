/*
 * Compares a display given as a full path with the runtime folder, as text only: links and dot
 * segments are not resolved. Both public functions rest on the same prefix test, so they cannot
 * disagree about a path.
 */
#include "wayland_display.h"

#include <string_view>

namespace vortema {
namespace {

// The part of `path` below `folder`, if it lies below it.
std::optional<std::string> below(std::string_view path, const char *folder) {
  if (folder == nullptr || *folder == '\0') {
    return std::nullopt;
  }
  std::string prefix = folder;
  while (prefix.size() > 1 && prefix.ends_with('/')) {
    prefix.pop_back();
  }
  // The closing slash makes the match end at a folder boundary: /run/user/10 does not claim
  // /run/user/1000/wayland-0, while /run/user/1000// still yields wayland-0.
  prefix += '/';
  if (!path.starts_with(prefix) || path.size() == prefix.size()) {
    return std::nullopt;
  }
  return std::string(path.substr(prefix.size()));
}

} // namespace

std::optional<std::string> wayland_display_name(const char *display,
                                                const char *runtime_folder) {
  if (display == nullptr || display[0] != '/') {
    return std::nullopt;
  }
  return below(display, runtime_folder);
}

// With the runtime folder unset or empty, any full path counts as outside.
bool wayland_display_outside_runtime_folder(const char *display,
                                            const char *runtime_folder) {
  return display != nullptr && display[0] == '/' &&
         !below(display, runtime_folder);
}

} // namespace vortema
