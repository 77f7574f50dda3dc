#pragma once

namespace vortema {

// The page's background (its --bg), which the window and the web view show
// until the page paints, so that a start is dark from the first frame.
inline constexpr const char *page_background = "#060d1a";

} // namespace vortema
