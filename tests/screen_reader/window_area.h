#pragma once

#include <atspi/atspi.h>

#include <optional>

namespace vortema::testing {

// Where an object is drawn, in its window's coordinates.
struct WindowArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The area of an object that has a place on screen; nullopt for one that
// has none, or when the app does not answer.
std::optional<WindowArea> window_area_of(AtspiAccessible *object);

} // namespace vortema::testing
