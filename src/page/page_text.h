#pragma once

#include <string>
#include <string_view>

namespace vortema {

inline constexpr std::string_view catalogue_placeholder = "__CATEGORIES_JSON__";

// Replaces every occurrence of the placeholder in the template by the
// catalogue document. Inserted text is never scanned again.
std::string build_page_text(std::string_view page_template,
                            std::string_view catalogue_document);

} // namespace vortema
