#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testbed {

// Environment changes for a child: a value, or nullopt to remove the variable.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment with the changes applied, as NAME=VALUE strings
// for a child process.
std::vector<std::string> child_environment(const EnvironmentChanges &changes);

// A NULL-terminated array of the strings, for argv- and envp-style calls; it
// points into `strings`, which must outlive it.
std::vector<const char *> c_strings(const std::vector<std::string> &strings);

} // namespace vortema::testbed
