/*
 * Reads an object's extents through libatspi's component interface and returns them as a plain
 * value, leaving callers nothing to free.
 */
#include "window_area.h"

namespace vortema::testing {

std::optional<WindowArea> window_area_of(AtspiAccessible *object) {
  AtspiComponent *component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) {
    return std::nullopt;
  }
  AtspiRect *rect =
      atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr);
  // The rectangle is its own allocation, so it outlives this reference.
  g_object_unref(component);
  if (rect == nullptr) {
    return std::nullopt;
  }
  const WindowArea area = {rect->x, rect->y, rect->width, rect->height};
  g_boxed_free(ATSPI_TYPE_RECT, rect);
  return area;
}

} // namespace vortema::testing
