#include "zoom_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

namespace vortema {
namespace {

// The steps people know from web browsers.
constexpr std::array steps = {0.5,  0.67, 0.8,  0.9, 1.0, 1.1,
                              1.25, 1.5,  1.75, 2.0, 2.5, 3.0};
// Levels closer than this count as the same step.
constexpr double tolerance = 0.001;

} // namespace

double zoomed_in(double level) {
  const auto *const next = std::ranges::find_if(
      steps, [&](double step) { return step > level + tolerance; });
  return next != steps.end() ? *next : std::max(level, largest_zoom);
}

double zoomed_out(double level) {
  const auto lower = steps | std::views::reverse;
  const auto next = std::ranges::find_if(
      lower, [&](double step) { return step < level - tolerance; });
  return next != lower.end() ? *next : std::min(level, smallest_zoom);
}

double largest_fitting_zoom(int view_width, int view_height) {
  const double fit =
      std::min(static_cast<double>(view_width) / page_layout_width,
               static_cast<double>(view_height) / page_layout_height);
  // A hair of slack, so that an exact fit is not lost to rounding.
  return std::max(1.0, std::floor((fit * 100) + 1e-9) / 100);
}

double fitting_zoom(double requested, int view_width, int view_height) {
  return std::min(requested, largest_fitting_zoom(view_width, view_height));
}

} // namespace vortema
