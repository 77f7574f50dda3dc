#pragma once

#include "child_environment.h"
#include "prompt_text.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vortema::bench {

using testbed::prompt_opening;

// Starts the command in a process group of its own, output to a file.
pid_t spawn(const std::vector<std::string> &argv,
            const testbed::EnvironmentChanges &changes,
            const std::filesystem::path &output);

// Every process the subject has started. The runner is a subreaper (see
// main.cpp), so helpers that detach themselves from the subject (Chromium's
// crash handlers do) become the runner's children instead of init's: they
// count too. The runner's other children are the desktop: the X server, and
// the process `desktop` (if above 0) with everything it started.
std::vector<int> subject_tree(pid_t subject, int desktop = 0);

// Reaps the runner's children that have ended, whoever started them.
void reap_ended_children();

// Ends every process of the subject and waits until they are gone.
void end_tree(pid_t pid, int desktop = 0);

// The last few hundred bytes of a file.
std::string tail_of(const std::filesystem::path &file);

} // namespace vortema::bench
