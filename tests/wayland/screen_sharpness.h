#pragma once

#include "headless_sway.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vortema::testing {

// A screenshot in the output's device pixels, 8-bit RGB.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// A screenshot of a rectangle of sway's output, given in logical pixels
// (grim). Nothing if grim fails.
std::optional<Screenshot> take_screenshot(const HeadlessSway &session,
                                          const Rectangle &area);

// How much of the picture is drawn at the full resolution of an output at
// this scale (from the picture's top left corner, which is that of a logical
// pixel): of the edges between horizontally neighbouring pixels (a step in
// lightness of at least 32 of 255), the share that are sharp (at least 96)
// and lie inside one logical pixel. Text drawn at the output's resolution has
// many. Drawn at scale 1 and enlarged, it has none: each logical pixel
// becomes a block of equal pixels, or a smooth blend of its neighbours.
double fine_sharp_edge_share(const Screenshot &picture, int scale);

} // namespace vortema::testing
