#pragma once

#include "child_process.h"
#include "prompt_text.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vortema::bench {

using testbed::prompt_opening;

// How to start a subject: in a process group of its own, tied to the runner
// (testbed::ChildProcess), standard error into `output`.
testbed::ChildSetup subject_setup(const std::vector<std::string> &argv,
                                  const testbed::EnvironmentChanges &changes,
                                  const std::filesystem::path &output);

// Every process the subject has started. The runner is a subreaper (see
// main.cpp), so helpers that detach themselves from the subject (Chromium's
// crash handlers do) become the runner's children instead of init's: they
// count too. The runner's other children are the desktop: the X server, and
// the process `desktop` (if above 0) with everything it started.
std::vector<int> subject_tree(pid_t subject, int desktop = 0);

// Reaps the runner's children that have ended, whoever started them, but
// `owned`: a subject, which its ChildProcess waits for.
void reap_ended_children(pid_t owned = 0);

// Ends every process of the subject `pid` and waits until they are gone;
// reaps those that became the runner's children, but the subject itself.
void end_tree(pid_t pid, int desktop = 0);

// The last few hundred bytes of a file.
std::string tail_of(const std::filesystem::path &file);

} // namespace vortema::bench
