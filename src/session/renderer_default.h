#pragma once

namespace vortema {

inline constexpr const char *dmabuf_renderer_variable =
    "WEBKIT_DISABLE_DMABUF_RENDERER";

// Turns WebKit's DMA-BUF renderer off unless the variable is already present,
// whatever its value. Must run before anything of GTK or WebKit starts.
// Returns false when the environment cannot be changed.
bool disable_dmabuf_renderer_unless_set();

} // namespace vortema
