/*
 * Checks that disable_dmabuf_renderer_unless_set writes 1 into its environment variable only when
 * the variable is absent, and otherwise keeps the value, even an empty one or one that is not
 * UTF-8. Each row prepares the variable, makes the call and reads it back.
 */
#include "renderer_default.h"

#include "environment_variable.h"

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
  // The environment is shared by the whole process, so each row must first replace what an earlier
  // one left.
  ASSERT_TRUE(testing::set_variable(dmabuf_renderer_variable, c.before));
  ASSERT_TRUE(disable_dmabuf_renderer_unless_set());
  EXPECT_EQ(testing::variable(dmabuf_renderer_variable), c.after);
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
