#pragma once

#include <optional>
#include <string>

namespace vortema {

// WebKit's sandbox gives the page's web process the Wayland socket named by
// WAYLAND_DISPLAY inside the user's runtime folder, and nothing else: a
// display given as a full path (which Wayland clients accept) is not found
// there, and the web process cannot draw.

// The name within the runtime folder of a display given as a full path into
// it; none for any other display.
std::optional<std::string> wayland_display_name(const char *display,
                                                const char *runtime_folder);

// Whether the display is a full path outside the runtime folder, which the
// sandbox cannot give the page.
bool wayland_display_outside_runtime_folder(const char *display,
                                            const char *runtime_folder);

} // namespace vortema
