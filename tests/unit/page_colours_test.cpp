#include "assets.h"
#include "page_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace vortema {
namespace {

// The window shows this colour until the page paints: it must be the page's.
TEST(PageColours, WindowBackgroundIsThePagesBackgroundToken) {
  const std::string declaration = std::string("--bg: ") + page_background + ";";
  EXPECT_NE(assets::page_template().find(declaration), std::string_view::npos)
      << declaration;
}

} // namespace
} // namespace vortema
