#include "renderer_default.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vortema {
namespace {

struct EnvironmentCase {
  const char *name;
  std::optional<std::string> before;
  std::string after;
};

class DmabufRendererDefault : public ::testing::TestWithParam<EnvironmentCase> {
};

TEST_P(DmabufRendererDefault, SetsOneOnlyWhenAbsent) {
  const auto &c = GetParam();
  if (c.before) {
    ASSERT_EQ(setenv(dmabuf_renderer_variable, c.before->c_str(), 1), 0);
  } else {
    ASSERT_EQ(unsetenv(dmabuf_renderer_variable), 0);
  }
  ASSERT_TRUE(disable_dmabuf_renderer_unless_set());
  const char *value = std::getenv(dmabuf_renderer_variable);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::string(value), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DmabufRendererDefault,
    ::testing::Values(EnvironmentCase{"Absent", std::nullopt, "1"},
                      EnvironmentCase{"Empty", "", ""},
                      EnvironmentCase{"Zero", "0", "0"},
                      EnvironmentCase{"One", "1", "1"},
                      EnvironmentCase{"NotUtf8", "\xff\xfe", "\xff\xfe"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
