#pragma once

namespace vortema {

// What a Ctrl+scroll asks of the page's zoom.
enum class ZoomStep { none, in, out };

// Ctrl+scroll as zoom steps: a wheel's notch is one step at once; a
// touchpad's fine deltas add up until they make one, and add up from nothing
// again after it, so that one long swipe zooms step by step.
class ScrollZoom {
public:
  // A wheel's notch up (in) or down (out). It drops what a touchpad left.
  ZoomStep notch(bool up);
  // A touchpad's vertical delta: up is negative, and 1 is a notch's worth.
  ZoomStep smooth(double delta_y);

private:
  ZoomStep step();

  double pending_ = 0;
};

} // namespace vortema
