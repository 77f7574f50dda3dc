#include "font_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace vortema {
namespace {

struct FontConfigCase {
  const char *name;
  const char *given; // null: FONTCONFIG_FILE not set
  const char *executable;
  std::optional<std::string> chosen;
};

// The files that exist in these cases: an install under /usr and one under
// /opt/v, and a build tree.
const std::set<std::string> files = {"/usr/bin/../share/vortema/fonts.conf",
                                     "/opt/v/bin/../share/vortema/fonts.conf",
                                     "/home/me/src/build/fonts.conf"};

bool is_file(const std::string &path) { return files.contains(path); }

class OwnFontConfig : public ::testing::TestWithParam<FontConfigCase> {};

TEST_P(OwnFontConfig, IsTheAppsOwnUnlessTheUserGaveOne) {
  const auto &c = GetParam();
  EXPECT_EQ(own_font_config(c.given, c.executable, "../share/vortema/fonts.conf",
                            is_file),
            c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnFontConfig,
    ::testing::Values(
        FontConfigCase{"Installed", nullptr, "/usr/bin/vortema",
                       "/usr/bin/../share/vortema/fonts.conf"},
        FontConfigCase{"InstalledElsewhere", nullptr, "/opt/v/bin/vortema",
                       "/opt/v/bin/../share/vortema/fonts.conf"},
        FontConfigCase{"BuildTree", nullptr, "/home/me/src/build/vortema",
                       "/home/me/src/build/fonts.conf"},
        FontConfigCase{"NeitherThere", nullptr, "/home/me/bin/vortema",
                       std::nullopt},
        FontConfigCase{"NoFolder", nullptr, "vortema", std::nullopt},
        FontConfigCase{"UserFile", "/home/me/fonts.conf", "/usr/bin/vortema",
                       std::nullopt},
        FontConfigCase{"UserSystemFile", "/etc/fonts/fonts.conf",
                       "/home/me/src/build/vortema", std::nullopt},
        FontConfigCase{"UserEmpty", "", "/usr/bin/vortema", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
