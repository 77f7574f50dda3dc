/*
 * Reads and fills X selections by running xclip as a client of its own, so a test sees what
 * another program would see. Reading runs xclip once to its end. Offering leaves it running, since
 * a selection lasts only as long as the client that owns it, and uses the same read to tell when
 * the text has arrived.
 */
#include "x_clipboard.h"

#include "poll_until.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace vortema::testing {

namespace {

std::string selection_text(const char *selection,
                           const EnvironmentChanges &env) {
  return run_command_or_fail({"xclip", "-o", "-selection", selection}, env)
      .output;
}

} // namespace

std::string x_clipboard_text(const EnvironmentChanges &env) {
  return selection_text("clipboard", env);
}

std::string x_primary_text(const EnvironmentChanges &env) {
  return selection_text("primary", env);
}

std::unique_ptr<testbed::ChildProcess>
offer_clipboard_text(const std::string &text, const EnvironmentChanges &env) {
  g_autofree gchar *folder = g_dir_make_tmp("vortema-clip-XXXXXX", nullptr);
  if (folder == nullptr) {
    ADD_FAILURE() << "cannot create a folder for the clipboard text";
    return nullptr;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / "text";
  // The unnamed stream closes at the end of this statement, so the text is written out before
  // xclip opens the file.
  std::ofstream(file, std::ios::binary) << text;
  // -quiet keeps xclip in the foreground, where its owner can stop it; it
  // has read the file once the text shows on the clipboard.
  auto owner = std::make_unique<testbed::ChildProcess>(testbed::ChildSetup{
      .argv = {"xclip", "-quiet", "-selection", "clipboard", "-i",
               file.string()},
      .environment = env,
      .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                G_SUBPROCESS_FLAGS_STDERR_SILENCE),
      .stop_signal = SIGTERM});
  const bool offered = testbed::poll_until(
      [&] { return x_clipboard_text(env) == text; }, std::chrono::seconds(10));
  // The folder goes whether or not the offer worked, and an error in removing it does not fail the
  // test.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!offered) {
    ADD_FAILURE() << "xclip never offered " << text;
    return nullptr;
  }
  return owner;
}

} // namespace vortema::testing
