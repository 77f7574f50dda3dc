#include "fresh_home.h"

#include <glib.h>

#include <stdexcept>
#include <utility>

namespace vortema::bench {

WorkFolder::WorkFolder() {
  gchar *made = g_dir_make_tmp("vortema-bench-XXXXXX", nullptr);
  if (made == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  path_ = made;
  g_free(made);
  for (const char *sub : {"cache", "config", "data", "runtime"}) {
    std::filesystem::create_directory(path_ / sub);
  }
  std::filesystem::permissions(path_ / "runtime",
                               std::filesystem::perms::owner_all);
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> subject_environment(
    const std::string &display, const std::filesystem::path &work,
    const std::vector<std::pair<std::string, std::string>> &extra) {
  gchar **env = g_get_environ();
  const std::pair<const char *, std::filesystem::path> folders[] = {
      {"HOME", work},
      {"XDG_CACHE_HOME", work / "cache"},
      {"XDG_CONFIG_HOME", work / "config"},
      {"XDG_DATA_HOME", work / "data"},
      {"XDG_RUNTIME_DIR", work / "runtime"},
  };
  for (const auto &[name, folder] : folders) {
    env = g_environ_setenv(env, name, folder.c_str(), TRUE);
  }
  env = g_environ_setenv(env, "DISPLAY", display.c_str(), TRUE);
  env = g_environ_setenv(env, "NO_AT_BRIDGE", "1", TRUE);
  env = g_environ_setenv(env, "LANG", "C.UTF-8", TRUE);
  for (const char *name :
       {"LC_ALL", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY",
        "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    env = g_environ_unsetenv(env, name);
  }
  for (const auto &[name, value] : extra) {
    env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
  }
  std::vector<std::string> result;
  for (gchar **entry = env; *entry != nullptr; ++entry) {
    result.emplace_back(*entry);
  }
  g_strfreev(env);
  return result;
}

} // namespace vortema::bench
