#pragma once

#include <string>

namespace vortema::testing {

// Checks a prompt text with everything on, line by line, against the
// catalogue: the opening with the name, the intro, one section per category
// with one decision per subcategory whose pick is an entry of its list, and
// the closing with no line break after it.
void expect_whole_prompt(const std::string &text, const std::string &name);

} // namespace vortema::testing
