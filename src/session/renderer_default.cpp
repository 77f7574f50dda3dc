/*
 * Relies on setenv without overwrite, which also reports success when a value is already present.
 */
#include "renderer_default.h"

#include <cstdlib>

namespace vortema {

bool disable_dmabuf_renderer_unless_set() {
  constexpr int keep_present_value = 0;
  return setenv(dmabuf_renderer_variable, "1", keep_present_value) == 0;
}

} // namespace vortema
