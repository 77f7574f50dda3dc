/*
 * Picks the first existing font configuration from two places derived from the executable's path,
 * unless one is given.
 */
#include "font_config.h"

namespace vortema {

std::optional<std::string> own_font_config(const char *given,
                                           std::string_view executable,
                                           std::string_view installed_relative,
                                           const FileCheck &is_file) {
  const auto slash = executable.rfind('/');
  if (given != nullptr || slash == std::string_view::npos) {
    return std::nullopt;
  }
  // The slash stays on, so names append directly: /opt/bin/app gives /opt/bin/ and then
  // /opt/bin/fonts.conf.
  const std::string folder(executable.substr(0, slash + 1));
  for (const std::string &candidate :
       {folder + std::string(installed_relative), folder + "fonts.conf"}) {
    if (is_file(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

} // namespace vortema
