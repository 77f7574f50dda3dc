#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vortema {

inline constexpr const char *font_config_variable = "FONTCONFIG_FILE";

// Tells whether a regular file is at a path.
using FileCheck = std::function<bool(const std::string &path)>;

// The fontconfig configuration to give the app and its web processes, for
// the value of FONTCONFIG_FILE (null when absent) and the path of the running
// executable: the app's own, where an install puts it relative to the
// executable (`installed_relative`), or else beside the executable, as in
// the build tree. Nothing (the environment stays as it is) when the user
// gave a configuration, whatever its value, or when the file is in neither
// place.
std::optional<std::string> own_font_config(const char *given,
                                           std::string_view executable,
                                           std::string_view installed_relative,
                                           const FileCheck &is_file);

} // namespace vortema
