/*
 * Runs a window manager and Orca as child processes in a temporary home and turns Orca's debug log
 * into a list of utterances. The constructor returns once Orca's greeting is in the log. From then
 * on each query reads and parses the whole log again, so an index taken from said().size() marks a
 * starting point for later waits as long as the log only grows.
 */
#include "orca.h"

#include "poll_until.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vortema::testing {
namespace {

// Orca's settings: no speech server, so that it speaks into its debug log.
constexpr const char *settings = R"({
  "general": {"speechServerFactory": "", "firstStart": false},
  "pronunciations": {}, "keybindings": {},
  "profiles": {"default": {"profile": ["Default", "default"],
                           "pronunciations": {}, "keybindings": {}}}
}
)";

// A file that cannot be opened gives an empty string, so polling before Orca has created its log
// simply finds no utterances.
std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace

std::vector<std::string> utterances(const std::string &log) {
  static const std::string mark = "SPEECH OUTPUT: '";
  std::vector<std::string> found;
  for (auto at = log.find(mark); at != std::string::npos;
       at = log.find(mark, at)) {
    at += mark.size();
    // An utterance may hold quotes and line breaks; the voice that follows
    // it ends it, after a space when the utterance is a key's name, or
    // "None" where no voice is given. What Say All reads has no voice: the
    // line ends it.
    const auto end =
        std::min({log.find("'{", at), log.find("' {", at), log.find("'[", at),
                  log.find("'None", at), log.find("'\n", at)});
    // npos is the largest size, so the minimum is npos only when none of the endings follows.
    if (end == std::string::npos) {
      break; // still being written
    }
    found.push_back(log.substr(at, end - at));
    at = end;
  }
  return found;
}

// ".NET MAUI" becomes " NET MAUI " and "C#" becomes " C "; a text without letters or digits
// becomes a single space. The text must be valid UTF-8, since the loop steps by whole characters.
std::string spoken_words(const std::string &text) {
  std::string words = " ";
  for (const gchar *at = text.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
    if (g_unichar_isalnum(g_utf8_get_char(at))) {
      words.append(at, static_cast<const gchar *>(g_utf8_next_char(at)));
    } else if (words.back() != ' ') {
      words += ' ';
    }
  }
  if (words.back() != ' ') {
    words += ' ';
  }
  return words;
}

// The outer spaces make whole words match: "0 of 34" is not found in "30 of 34". Case counts, and
// `words` without a letter or digit match anything.
bool speaks(const std::string &heard, const std::string &words) {
  return spoken_words(heard).find(spoken_words(words)) != std::string::npos;
}

Orca::Orca(const std::string &display) {
  gchar *home = g_dir_make_tmp("vortema-orca-XXXXXX", nullptr);
  if (home == nullptr) {
    throw std::runtime_error("cannot create a home for Orca");
  }
  home_ = home;
  g_free(home);
  const std::string prefs = home_ + "/orca";
  const std::string runtime = home_ + "/run";
  std::filesystem::create_directories(prefs);
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // Orca starts.
  std::ofstream(prefs + "/user-settings.conf") << settings;
  log_ = home_ + "/orca.log";

  const testbed::EnvironmentChanges env = {
      {"DISPLAY", display},
      {"HOME", home_},
      {"XDG_RUNTIME_DIR", runtime},
      {"XDG_CONFIG_HOME", home_ + "/config"},
      {"XDG_DATA_HOME", home_ + "/data"},
      {"XDG_CACHE_HOME", home_ + "/cache"},
      {"NO_AT_BRIDGE", std::nullopt}};
  window_manager_.emplace(testbed::ChildSetup{
      .argv = {"metacity", "--sm-disable", "--no-composite"},
      .environment = env,
      .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                G_SUBPROCESS_FLAGS_STDERR_SILENCE),
      .stop_signal = SIGTERM});
  orca_.emplace(testbed::ChildSetup{
      .argv = {"/usr/bin/python3", RUN_ORCA_SCRIPT, "-u", prefs,
               "--debug-file=" + log_},
      .environment = env,
      .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                G_SUBPROCESS_FLAGS_STDERR_SILENCE)});
  // A throw here skips the destructor, so the home stays and the log named in the message can
  // still be read.
  if (!wait_until_said("Screen reader on", 0, std::chrono::seconds(60))) {
    throw std::runtime_error("Orca never started: " + log_);
  }
}

Orca::~Orca() {
  orca_.reset();
  window_manager_.reset();
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(home_, ignored);
}

std::vector<std::string> Orca::said() const {
  return utterances(read_file(log_));
}

// `from` counts from zero and is best taken before the action that causes the speech. One
// utterance must hold all the words; they are not matched across two.
bool Orca::wait_until_said(const std::string &words, std::size_t from,
                           std::chrono::milliseconds limit) {
  return testbed::poll_until(
      [&] {
        const auto all = said();
        for (std::size_t i = from; i < all.size(); ++i) {
          if (speaks(all[i], words)) {
            return true;
          }
        }
        return false;
      },
      limit, std::chrono::milliseconds(200));
}

} // namespace vortema::testing
