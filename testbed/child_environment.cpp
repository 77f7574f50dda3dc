/*
 * Prepares a child's environment as owned strings, and lends string lists out as the pointer
 * arrays that C calls expect.
 */
#include "child_environment.h"

#include <glib.h>

namespace vortema::testbed {

std::vector<std::string> child_environment(const EnvironmentChanges &changes) {
  gchar **env = g_get_environ();
  for (const auto &[name, value] : changes) {
    // Either call may move the array, so `env` takes its result. An empty value still sets the
    // variable; only nullopt removes it.
    env = value ? g_environ_setenv(env, name.c_str(), value->c_str(), TRUE)
                : g_environ_unsetenv(env, name.c_str());
  }
  std::vector<std::string> result;
  for (gchar **entry = env; *entry != nullptr; ++entry) {
    result.emplace_back(*entry);
  }
  g_strfreev(env);
  return result;
}

std::vector<const char *> c_strings(const std::vector<std::string> &strings) {
  std::vector<const char *> pointers;
  for (const auto &s : strings) {
    pointers.push_back(s.c_str());
  }
  pointers.push_back(nullptr);
  return pointers;
}

} // namespace vortema::testbed
