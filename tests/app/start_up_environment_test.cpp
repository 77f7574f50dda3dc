// What the app's start-up gives its web process to inherit: its own
// fontconfig configuration (found beside the binary in the build tree) and
// no GTK GL while WebKit's DMA-BUF renderer is off, each unless the user
// gave a value of their own.
#include "app_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vortema::testing {
namespace {

struct EnvironmentCase {
  const char *name;
  EnvironmentChanges given;
  std::optional<std::string> font_config; // nullopt: absent
  std::optional<std::string> gdk_gl;
};

const std::string own_font_config =
    (std::filesystem::path(VORTEMA_BINARY).parent_path() / "fonts.conf")
        .string();

class StartUpEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(StartUpEnvironment, ReachesTheWebProcess) {
  const auto &c = GetParam();
  AppSession session(c.given);
  XConnection x(session.xvfb.display());
  session.start(x);
  const auto web = session.web_processes();
  ASSERT_FALSE(web.empty());
  const auto variables = environment_of(web.front());
  const auto value = [&](const char *name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found != variables.end() ? std::optional(found->second)
                                    : std::nullopt;
  };
  EXPECT_EQ(value("FONTCONFIG_FILE"), c.font_config);
  EXPECT_EQ(value("GDK_GL"), c.gdk_gl);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpEnvironment,
    ::testing::Values(EnvironmentCase{"AppsOwn",
                                      {{"FONTCONFIG_FILE", std::nullopt},
                                       {"GDK_GL", std::nullopt}},
                                      own_font_config,
                                      "disable"},
                      EnvironmentCase{
                          "UsersOwn",
                          {{"FONTCONFIG_FILE", "/etc/fonts/fonts.conf"},
                           {"GDK_GL", ""}},
                          "/etc/fonts/fonts.conf",
                          ""},
                      EnvironmentCase{"DmabufRendererOn",
                                      {{"FONTCONFIG_FILE", std::nullopt},
                                       {"GDK_GL", std::nullopt},
                                       {"WEBKIT_DISABLE_DMABUF_RENDERER", "0"}},
                                      own_font_config,
                                      std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema::testing
