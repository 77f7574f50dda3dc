#pragma once

namespace vortema {

// The zoom levels of the page, from 50 % to 300 %, as factors.
inline constexpr double smallest_zoom = 0.5;
inline constexpr double largest_zoom = 3.0;

// The next level up or down from `level`, which need not be one of the
// steps; at either end the level stays where it is.
double zoomed_in(double level);
double zoomed_out(double level);

} // namespace vortema
