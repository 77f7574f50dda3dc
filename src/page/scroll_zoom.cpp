/*
 * Wheel and touchpad share one running sum, spent by a common step.
 */
#include "scroll_zoom.h"

#include <cmath>

namespace vortema {

ZoomStep ScrollZoom::notch(bool up) {
  pending_ = up ? -1 : 1;
  return step();
}

ZoomStep ScrollZoom::smooth(double delta_y) {
  pending_ += delta_y;
  return step();
}

ZoomStep ScrollZoom::step() {
  if (std::abs(pending_) < 1) {
    return ZoomStep::none;
  }
  const ZoomStep made = pending_ < 0 ? ZoomStep::in : ZoomStep::out;
  // Any excess goes too: a delta of 2.5 makes one step.
  pending_ = 0;
  return made;
}

} // namespace vortema
