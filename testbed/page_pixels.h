#pragma once

#include "page_colours.h"

#include <algorithm>

namespace vortema::testbed {

// A colour as a 0xRRGGBB pixel value, from its "#rrggbb" form.
constexpr unsigned long pixel_of(const char *colour) {
  unsigned long value = 0;
  for (const char *digit = colour + 1; *digit != '\0'; ++digit) {
    const char c = *digit;
    value = value * 16 + static_cast<unsigned long>(
                             c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

// The page's background, which the window shows until the page paints.
inline constexpr unsigned long page_background_pixel =
    pixel_of(page_background);

// A point of the header's logo, in the window's pixels at zoom 1: its
// gradient is the first colour that the page paints.
inline constexpr int logo_x = 24;
inline constexpr int logo_y = 26;

// Whether a pixel has a colour: not black, white, a grey, or the page's
// dark background.
constexpr bool colourful(unsigned long pixel) {
  const int r = static_cast<int>(pixel >> 16 & 0xff);
  const int g = static_cast<int>(pixel >> 8 & 0xff);
  const int b = static_cast<int>(pixel & 0xff);
  return std::max({r, g, b}) - std::min({r, g, b}) > 0x40;
}

static_assert(!colourful(page_background_pixel));

} // namespace vortema::testbed
