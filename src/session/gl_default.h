#pragma once

namespace vortema {

inline constexpr const char *gdk_gl_variable = "GDK_GL";

// What GDK_GL is to hold, given its value and that of
// WEBKIT_DISABLE_DMABUF_RENDERER (null when absent), or null to leave it as
// it is. Only WebKit's DMA-BUF renderer draws with GL in the app's process
// (WebKit keeps it on for the value "0" alone), so GTK's GL set-up, a good
// part of its start-up on X11, is skipped while the renderer is off. A value
// the user gave is kept.
const char *gdk_gl_setting(const char *given, const char *dmabuf_renderer);

} // namespace vortema
