/*
 * Yields "disable" only when no value is given and the renderer variable is present and not "0".
 */
#include "gl_default.h"

#include <string_view>

namespace vortema {

const char *gdk_gl_setting(const char *given, const char *dmabuf_renderer) {
  const bool renderer_on =
      dmabuf_renderer == nullptr || std::string_view(dmabuf_renderer) == "0";
  return given != nullptr || renderer_on ? nullptr : "disable";
}

} // namespace vortema
