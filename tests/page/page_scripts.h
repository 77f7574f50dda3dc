#pragma once

#include <string_view>

// What the page tests run inside the page, compiled in from
// tests/page/scripts/: one script per suite, each a set of top-level
// functions that the tests install into a page and call.
namespace vortema::testing::page_scripts {

std::string_view accessibility();
std::string_view announcements();
std::string_view composer();
std::string_view focus();
std::string_view hostile_input();
std::string_view load();
std::string_view long_name();
std::string_view message_channel();
std::string_view network();
std::string_view page_guard();
std::string_view page_view();
std::string_view panel();
std::string_view person();
std::string_view selection();
std::string_view skeleton();

} // namespace vortema::testing::page_scripts
