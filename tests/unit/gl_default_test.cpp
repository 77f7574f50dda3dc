/*
 * Checks which GDK_GL setting follows from the user's own value and the WebKit renderer variable.
 * A null result means that the variable is to be left alone.
 */
#include "gl_default.h"

#include <gtest/gtest.h>

#include <string>

namespace vortema {
namespace {

struct GlCase {
  const char *name;
  const char *given;           // GDK_GL; null: not set
  const char *dmabuf_renderer; // WEBKIT_DISABLE_DMABUF_RENDERER
  const char *setting;         // null: left as it is
};

class GdkGlSetting : public ::testing::TestWithParam<GlCase> {};

TEST_P(GdkGlSetting, DisablesGlOnlyWhileTheDmabufRendererIsOff) {
  const auto &c = GetParam();
  const char *setting = gdk_gl_setting(c.given, c.dmabuf_renderer);
  // EXPECT_EQ on two char pointers would compare addresses, and a std::string cannot be made from
  // null, so both sides become strings, with "(left)" for null.
  EXPECT_EQ(setting == nullptr ? std::string("(left)") : std::string(setting),
            c.setting == nullptr ? std::string("(left)")
                                 : std::string(c.setting));
}

// Any value but "0" turns the renderer off, even "" or "false". A GDK_GL that is set, even to "",
// wins over that.
INSTANTIATE_TEST_SUITE_P(
    Cases, GdkGlSetting,
    ::testing::Values(
        GlCase{"RendererOff", nullptr, "1", "disable"},
        GlCase{"RendererOffByEmpty", nullptr, "", "disable"},
        GlCase{"RendererOffByAnyWord", nullptr, "false", "disable"},
        GlCase{"RendererOn", nullptr, "0", nullptr},
        GlCase{"RendererDefault", nullptr, nullptr, nullptr},
        GlCase{"UserValue", "gles", "1", nullptr},
        GlCase{"UserEmpty", "", "1", nullptr},
        GlCase{"UserDisableWithRendererOn", "disable", "0", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
