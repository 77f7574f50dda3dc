#include "font_config.h"

#include "assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
  EXPECT_EQ(own_font_config(c.given, c.executable,
                            "../share/vortema/fonts.conf", is_file),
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

// The families of the page's font list, as its style sheet gives them.
std::vector<std::string> page_families() {
  const std::string page(assets::page_template());
  std::smatch list;
  EXPECT_TRUE(
      std::regex_search(page, list, std::regex("font-family: ([^;]*);")));
  std::vector<std::string> families;
  const std::string text = list[1];
  const std::regex family("'?([^',]+)'?(, )?");
  for (std::sregex_iterator it(text.begin(), text.end(), family), end;
       it != end; ++it) {
    families.push_back((*it)[1]);
  }
  return families;
}

// The first family of the configuration's alias, then those it stands for.
std::vector<std::string> aliased_families() {
  std::ifstream file(FONT_CONFIG_SOURCE);
  std::stringstream text;
  text << file.rdbuf();
  const std::string conf = text.str();
  std::vector<std::string> families;
  const std::regex value("<string>([^<]*)</string>");
  for (std::sregex_iterator it(conf.begin(), conf.end(), value), end; it != end;
       ++it) {
    families.push_back((*it)[1]);
  }
  return families;
}

// The alias finds what the page's list finds only while it is that list.
TEST(OwnFontConfigFile, AliasesThePagesFirstFamilyToTheRestOfItsList) {
  const auto page = page_families();
  ASSERT_EQ(page.size(), 7u);
  EXPECT_EQ(aliased_families(), page);
}

} // namespace
} // namespace vortema
