#pragma once

#include "app_identity.h"

namespace vortema {

// The zoom levels of the page, from 50 % to 300 %, as factors.
inline constexpr double smallest_zoom = 0.5;
inline constexpr double largest_zoom = 3.0;

// The next level up or down from `level`, which need not be one of the
// steps; at either end the level stays where it is.
double zoomed_in(double level);
double zoomed_out(double level);

// The page's layout keeps every control whole and in reach down to the
// window's minimum size, in CSS pixels.
inline constexpr int page_layout_width = window_min_width;
inline constexpr int page_layout_height = window_min_height;

// The largest level at which that layout still fits a view of this size (in
// the view's own pixels), in whole percent, rounded down. Never below 100 %:
// the window's minimum size keeps the page whole there.
double largest_fitting_zoom(int view_width, int view_height);

// The level to show for the one asked for in a view of this size.
double fitting_zoom(double requested, int view_width, int view_height);

} // namespace vortema
