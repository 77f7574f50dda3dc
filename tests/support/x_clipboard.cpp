#include "x_clipboard.h"

namespace vortema::testing {

std::string x_clipboard_text(const EnvironmentChanges &env) {
  return run_command_or_fail({"xclip", "-o", "-selection", "clipboard"}, env)
      .output;
}

} // namespace vortema::testing
