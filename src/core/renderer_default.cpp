/*
 * Gives an environment variable the value 1 unless it is already set, even to nothing.
 */
#include "renderer_default.h"

#include <cstdlib>

namespace vortema {

bool default_dmabuf_renderer_off() {
  constexpr int keep_present_value = 0;
  return setenv(dmabuf_renderer_variable, "1", keep_present_value) == 0;
}

} // namespace vortema
