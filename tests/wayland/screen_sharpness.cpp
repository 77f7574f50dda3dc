/*
 * Takes screenshots of a sway session with grim and measures how finely their content is drawn.
 * take_screenshot turns an area into grim's arguments and parses the picture it prints;
 * fine_sharp_edge_share then compares the lightness of neighbouring pixels along each row.
 * Failures come back as an empty optional, so callers must check before measuring.
 */
#include "screen_sharpness.h"

#include <cstdlib>
#include <sstream>

namespace vortema::testing {
namespace {

// grim writes a binary PPM: "P6", width, height and 255, each followed by
// one whitespace character, then the pixels.
std::optional<Screenshot> parse_ppm(const std::string &data) {
  std::istringstream header(data);
  std::string magic;
  int max_value = 0;
  Screenshot picture;
  header >> magic >> picture.width >> picture.height >> max_value;
  if (!header || magic != "P6" || max_value != 255) {
    return std::nullopt;
  }
  // Reading 255 stops at the whitespace after it, and the 1 skips that byte. For "P6\n4 2\n255\n"
  // tellg gives 10, so the pixels start at 11, and 4 x 2 pixels of 3 bytes make 35 bytes in all.
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const auto size = static_cast<std::size_t>(picture.width) *
                    static_cast<std::size_t>(picture.height) * 3;
  // An exact match rejects both a cut off picture and extra bytes.
  if (data.size() != start + size) {
    return std::nullopt;
  }
  picture.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                     data.end());
  return picture;
}

int lightness(const std::uint8_t *pixel) {
  // The weights add up to 10, so the result stays within 0 to 255; pure green gives 153.
  return (pixel[0] * 3 + pixel[1] * 6 + pixel[2]) / 10;
}

} // namespace

std::optional<Screenshot> take_screenshot(const HeadlessSway &session,
                                          const Rectangle &area) {
  const std::string geometry =
      std::to_string(area.x) + "," + std::to_string(area.y) + " " +
      std::to_string(area.width) + "x" + std::to_string(area.height);
  const auto grim = run_command_or_fail(
      {"grim", "-t", "ppm", "-g", geometry, "-"}, session.wayland_client());
  if (grim.exit_status != 0) {
    return std::nullopt;
  }
  return parse_ppm(grim.output);
}

double fine_sharp_edge_share(const Screenshot &picture, int scale) {
  long edges = 0;
  long fine_sharp = 0;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t *row =
        picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
    for (int x = 0; x + 1 < picture.width; ++x) {
      const int step =
          std::abs(lightness(row + x * 3) - lightness(row + x * 3 + 3));
      // At scale 2 the pair 0 and 1 lies inside a logical pixel, while 1 and 2 straddles a border,
      // as 2 % 2 is 0. At scale 1 no pair lies inside, so the share is 0. The scale must not be 0.
      const bool inside_logical_pixel = (x + 1) % scale != 0;
      edges += step >= 32 ? 1 : 0;
      fine_sharp += step >= 96 && inside_logical_pixel ? 1 : 0;
    }
  }
  // A picture without edges gives 0 instead of dividing by zero. Each fine sharp step is also
  // counted as an edge, so the share never exceeds 1.
  return edges == 0 ? 0.0 : static_cast<double>(fine_sharp) / edges;
}

} // namespace vortema::testing
