/*
 * Gives a started program a private directory tree and an environment that points into it.
 * WorkFolder creates the subfolders and subject_environment names the same four in the XDG
 * variables, so the two lists must stay in step.
 */
#include "fresh_home.h"

#include <glib.h>

#include <stdexcept>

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
  // The XDG rules want a runtime directory that its owner alone can access.
  std::filesystem::permissions(path_ / "runtime",
                               std::filesystem::perms::owner_all);
}

WorkFolder::~WorkFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

testbed::EnvironmentChanges
subject_environment(const std::string &display,
                    const std::filesystem::path &work,
                    const testbed::EnvironmentChanges &extra) {
  testbed::EnvironmentChanges env = {
      {"HOME", work.string()},
      {"XDG_CACHE_HOME", (work / "cache").string()},
      {"XDG_CONFIG_HOME", (work / "config").string()},
      {"XDG_DATA_HOME", (work / "data").string()},
      {"XDG_RUNTIME_DIR", (work / "runtime").string()},
      {"DISPLAY", display},
      {"NO_AT_BRIDGE", "1"},
      {"LANG", "C.UTF-8"},
  };
  for (const char *name :
       {"LC_ALL", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY",
        "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    env[name] = std::nullopt;
  }
  // Applied last so that a caller's value wins, as when time_page sets
  // WEBKIT_DISABLE_DMABUF_RENDERER over the nullopt above.
  for (const auto &[name, value] : extra) {
    env[name] = value;
  }
  return env;
}

} // namespace vortema::bench
